#pragma once

class Transaction;

// Ids that are the highest id + 1 over a whole table, shared by every building. The
// allocation locks the table's row in A_KILIT inside the caller's transaction, so two
// clients allocating at once are served one after the other.
namespace GlobalIds {

enum class Table { Buildings, Users, LoginLog, Invoices };

// The next id: the highest + 1, or `firstId` for an empty table.
int next(Transaction &tx, Table table, int firstId = 1);

} // namespace GlobalIds
