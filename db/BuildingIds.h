#pragma once

class Transaction;

// Ids that are the highest id + 1 among one building's rows. Allocation, and every check
// that must see the building's rows as they stand until the commit, first locks the
// building's A_PELKORAN_TANIM row inside the caller's transaction, so two clients of the
// same building are served one after the other; other buildings do not wait.
namespace BuildingIds {

enum class Table { Blocks, Units, Members };

// Locks the building row for the rest of the transaction; throws DbError when the building
// does not exist. Taking it again in the same transaction is harmless.
void lock(Transaction &tx, int apartId);

// The next id of the building's rows (1 for the first); takes the lock itself.
int next(Transaction &tx, int apartId, Table table);

} // namespace BuildingIds
