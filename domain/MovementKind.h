#pragma once

// The kinds of money movements (T_TUR): a member's account (A_UYE_HAREKET) and the
// building's own books (A_PELKORAN_HAREKET) count them apart.
namespace MemberMovement {
inline constexpr int Debt = 0;
inline constexpr int Payment = 1;
} // namespace MemberMovement

namespace BuildingMovement {
inline constexpr int Income = 0;
inline constexpr int Expense = 1;
inline constexpr int InvoicePayment = 2;
} // namespace BuildingMovement
