#pragma once

#include "reports/ReportEngine.h"
#include "reports/ResultSet.h"

#include <QDateTime>

// The system's printed reports. Each reads one result set by the field names its query
// delivers and returns the laid-out document; the document's title is the layout's name.
// The "A" variants (eachBlockOnNewPage) start every block on a new page.
namespace layouts {

// The parts every layout shares. The building's name centred, and the layout's title line
// under it, on every page.
std::function<ReportBands(int, int)> pageHeader(const QString &name, const QString &title, bool italicTitle = false);
// The sky-blue strip with the print time and "Sayfa : n / N"; `above`, when given, is
// printed just over it.
std::function<ReportBands(int, int)> pageFooter(const QDateTime &printed, const ReportBands &above = {});
// "Yönetici" and the manager's name, for the signature, at the right.
ReportBands managerBlock(const QString &manager);

ReportDocument R_UyeListesi(const ResultSet &rs, bool eachBlockOnNewPage, const QDateTime &printed);
ReportDocument R_UyeBorcAlacak(const ResultSet &rs, bool eachBlockOnNewPage, const QDateTime &printed);
ReportDocument R_Toplanti(const ResultSet &rs, bool eachBlockOnNewPage, const QDateTime &printed);
ReportDocument R_ApGelirGider(const ResultSet &rs, const QDateTime &printed);
ReportDocument R_ApGelirGiderDetay(const ResultSet &rs, const QDateTime &printed);
ReportDocument R_ApGelirGiderDetayKasaDefteri(const ResultSet &rs);
ReportDocument R_Bireysel(const ResultSet &rs, const QDateTime &printed);
ReportDocument R_Bireysel2(const ResultSet &rs, const QDateTime &printed);
// The SMS messages sent in a date range: T_PELKORAN_ADI, BASTAR, BITTAR (dates), and per
// row T_TEL, T_CREATETAR, T_MESAJ and ENGEL (the blocking note, printed in red).
ReportDocument R_SMS(const ResultSet &rs, const QDateTime &printed);

} // namespace layouts
