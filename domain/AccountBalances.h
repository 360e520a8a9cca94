#pragma once

#include <QString>

namespace AccountBalances {

// The rows of the account balances view (UYE_BORCODEME) of the building bound as :APARTID,
// with each account's phones (UYE_TEL, the member's; MULK_TEL, the flat owner's), as a
// statement to read from as a derived table: the lists of every account read this, not the
// view, whose plan probes the residents twice per flat.
QString statement();

} // namespace AccountBalances
