#pragma once

class Transaction;

// The building's counters on its A_PELKORAN_TANIM row. Each call locks the row, reads and
// advances it inside the caller's transaction, so two clients posting at once never get
// the same number, and a rolled-back posting gives its numbers back.
namespace Counters {

// Reserves `count` consecutive movement ids (T_HAREKETID: the last id used) and returns
// the first. Member and building movements share this id space.
int takeMovementIds(Transaction &tx, int apartId, int count = 1);

// Advances the posting-group counter T_AIDAT_HARID by `step` and returns the value it
// had before.
int advancePostingGroup(Transaction &tx, int apartId, int step = 1);

} // namespace Counters
