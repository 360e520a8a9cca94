/*
 * Integer codes of the SMS outbox's T_DURUM column, from 0 for waiting to 8 for opted out, as the
 * column stores them.
 */
#pragma once

// The outbox states (SMS_GIDEN.T_DURUM).
namespace OutboxState {
inline constexpr int Waiting = 0;
inline constexpr int Claimed = 1;
inline constexpr int Posting = 2;
inline constexpr int Sent = 3;
inline constexpr int Refused = 4;
inline constexpr int Cancelled = 5;
inline constexpr int Unknown = 6;
inline constexpr int Failed = 7;
inline constexpr int OptedOut = 8;
} // namespace OutboxState
