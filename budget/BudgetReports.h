#pragma once

#include "budget/BudgetRules.h"
#include "budget/BudgetStore.h"
#include "reports/ReportEngine.h"

#include <QDateTime>

// The budget's two printed reports, each with its workbook: the project for the assembly
// and the year's account. Built from plain values, so the figures can be checked without a
// database.
namespace BudgetReports {

struct Project {
    QString building;
    QString manager;
    int year = 0;
    QDate approved; // null: a draft
    QList<BudgetStore::LineRow> lines;
    QList<BudgetStore::FlatRow> flats;
    QList<BudgetRules::FlatShare> shares; // the flats' order
    QDateTime printed;
};
// "Yıllık İşletme Projesi": the lines, each flat's share and advances, the months' totals,
// the date of approval and a signature block.
ReportDocument project(const Project &p);

// Each flat's part of what the lines left over (+) or overran (−): every line's
// difference (budget − spent) shared by the line's own rule; the flats' order.
QList<Money> differenceShares(const QList<BudgetStore::LineRow> &lines, const QMap<QPair<int, int>, Money> &spent,
                              const QList<BudgetRules::Flat> &flats, const BudgetRules::Settings &settings);

struct Account {
    QString building;
    QString manager;
    int year = 0;
    QList<BudgetStore::LineRow> lines;
    QList<BudgetStore::FlatRow> flats;
    BudgetRules::Settings settings;
    BudgetStore::Account figures;
    QDateTime printed;
};
// "İşletme Hesabı": per line budgeted, spent and the difference; per flat the advances
// posted, the payments of the year and its share of the difference; the cash at the year's
// start and end.
ReportDocument account(const Account &a);

} // namespace BudgetReports
