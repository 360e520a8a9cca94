#pragma once

class Transaction;

// Ids shared by every building. The allocation locks the table's row in A_KILIT inside the
// caller's transaction, so two clients allocating at once are served one after the other.
// Invoice ids come from the number that lock row keeps (a server trigger moves it on), so
// one is never given twice and a building that sees only its own invoices gets a free one;
// the others (taken by the server's sign-up and sign-in, and by test fixtures) are the
// highest id + 1.
namespace GlobalIds {

enum class Table { Buildings, Users, LoginLog, Invoices };

// The next id: the highest + 1 (or the lock's number for invoices), `firstId` for an empty table.
int next(Transaction &tx, Table table, int firstId = 1);

} // namespace GlobalIds
