#pragma once

#include "db/Money.h"

#include <QDate>
#include <QString>
#include <functional>

// The texts and numbers of posting one charge to many flats; no widgets, no database.
namespace ChargeRules {

// T_DONEM: the Turkish month name of the date, a blank and the four-digit year ("Mart 2021").
QString periodText(const QDate &date);

// A debt category as the charge screen resolves it: the four fixed names carry fixed codes
// and description suffixes, any other name takes its code from `codeOf` (0: not found).
struct Category {
    int code = 0;
    QString description;
};
Category resolveCategory(const QString &name, const QString &period, const std::function<int(const QString &)> &codeOf);

// Who a posting charges: the flats' residents or their owners.
enum class Target { Residents, Owners };

// The posting group a posting of `flats` flats writes, and what the counter T_AIDAT_HARID
// advances by, given the stored counter k: residents k (counter k + 1), owners k + 1
// (counter k + 2); one flat is group 0 and leaves the counter alone.
struct Group {
    int step = 0;   // how far the counter moves
    int offset = 0; // group id = stored counter + offset (unused when step is 0)
};
Group groupRule(Target target, int flats);

// T_UYEID of a row: residents are charged by their member id (0: the flat has none); owners
// by the resident's id only when the resident is the owner, else 0 (the absent owner).
int chargedMember(Target target, int residentId, bool ownerLivesHere);

// "Tahmini Toplam Gelir: 5.002,00 TL"; 0,00 while the basket is empty or no amount typed.
QString estimateText(int flats, const QString &amountText);

// "Seçili 3 Üyeye Borç Ekle" and "Seçili 3 Dairenin Mülkiyet Sahiplerine Borç Ekle".
QString residentsButtonText(int flats);
QString ownersButtonText(int flats);

// "15.03.2021 Tarihli 4 Üyeye 1.250,50 TL Tutarında Borç Eklenecektir. Devam Etmek İstiyor musunuz?"
QString confirmationText(Target target, const QDate &date, int flats, const QString &amountText);
// The pop-up's third line: "4 Üyeye 1.250,50 TL Tutarında".
QString noticeAmountLine(Target target, int flats, const QString &amountText);

} // namespace ChargeRules
