#pragma once

#include "db/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The statements of the late-charge screen: every account's late charge as of a day, read
// from the building's member movements, and the posting of the chosen accounts' charges.
// A late charge is a debt under the category "Gecikme Tazminatı", dated the day it was
// computed for; the latest such day of an account is where its next charge starts.
namespace LateChargeStore {

struct Settings {
    bool enabled = false; // T_FAIZ
    int storedRate = 0;   // T_FAIZORAN, monthly percent as stored
    int dueDays = 0;      // T_SONODEME_GUN
};
Settings settings(const QSqlDatabase &db, int apartId);

// One account (a flat's resident, or its owner for member 0) with a charge.
struct Account {
    int flatId = 0;
    int memberId = 0;
    QString block;
    QString door;
    QString name;
    Money overdue;
    int days = 0;
    Money charge;
};

// What the manager sees before posting: the accounts whose charge as of `asOf` is above zero,
// by block and door (none when the building has no rate), and the building's count of
// late-charge postings when it was made.
struct Preview {
    QDate asOf;
    QList<Account> accounts;
    int postings = 0;
};
Preview compute(const QSqlDatabase &db, int apartId, const QDate &asOf);

struct AccountKey {
    int flatId = 0;
    int memberId = 0;
    friend bool operator==(const AccountKey &, const AccountKey &) = default;
};

struct Posted {
    bool chargesOff = false;  // the building does not charge them: nothing written
    bool categoryTaken = false; // an income or expense item has the category's name: nothing written
    bool stale = false;       // another posting came after the preview: nothing written, compute again
    int rows = 0;
    Money total;
    int group = 0;            // T_TUR_DETAY_SIRA of the rows
    int firstMovementId = 0;
};

// Posts the preview's charges of the chosen accounts as one posting group, in one
// transaction, dated the preview's day. Under the building's lock it first checks that no
// late-charge posting came after the preview (from this computer or another), so the same
// days are never charged twice. The category is made when the building has none of that name.
Posted post(const QSqlDatabase &db, int apartId, const Preview &preview, const QList<AccountKey> &chosen, int userId);

// Description of the rows: "Aralık 2026 Gecikme Tazminatı".
QString description(const QDate &asOf);

} // namespace LateChargeStore
