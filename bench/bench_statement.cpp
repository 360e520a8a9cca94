// Times matching a 5,000-line bank statement against the accounts of the largest building of
// a generated database (scripts/generate-data), as the statement screen does after reading a
// file, in the same run as its floors:
//   parse      the lines read from CSV text with Turkish amounts and dates, fingerprints made;
//   accounts   IncomeStore::payingAccounts, the list the matching starts from (the screen's read);
//   match      the accounts indexed and every line scored (StatementMatch::Matcher);
//   floor      one pass over the same lines folding each description, the least any
//              matching must do.
//   screen     what the manager waits for: the statement screen reading the file from disk
//              (openFile: the rows, the bank's saved mapping), then "Eşleştir" (parse, the
//              mapping saved, the fingerprints looked up, the account list read, every line
//              matched, the grids filled) to the repainted screen.
// The lines name residents by full name, by surname, by block and door, or nothing, in a
// fixed mix. Goal (median): the screen under 1 s. Not a test: see bench/README.md.

#include "bench/BenchSupport.h"
#include "db/SqlQuery.h"
#include "ledger/FrmBankaEkstre.h"
#include "ledger/IncomeStore.h"
#include "ledger/StatementMatch.h"
#include "ledger/StatementRules.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include "ui/AppContext.h"

#include <cstdio>
#include <vector>

namespace {

const char *const kProgram = "bench_statement";

QString statementText(const QList<IncomeStore::Account> &accounts, int lines)
{
    QString csv = QStringLiteral("ÖRNEK BANK\nHesap Hareketleri\n\nTarih;Açıklama;Tutar;Bakiye\n");
    for (int i = 0; i < lines; ++i) {
        const IncomeStore::Account &a = accounts[(i * 7919) % accounts.size()];
        const QString surname = a.name.section(u' ', -1);
        QString description;
        switch (i % 5) {
        case 0: description = QStringLiteral("EFT %1 AIDAT").arg(a.name); break;
        case 1: description = QStringLiteral("HAVALE %1 %2 BLOK D:%3").arg(surname, a.blockName, a.door); break;
        case 2: description = QStringLiteral("%1-%2 ODEME").arg(a.blockName, a.door); break;
        case 3: description = QStringLiteral("%1 AIDAT").arg(surname); break;
        default: description = QStringLiteral("FAST GONDEREN %1").arg(i); break;
        }
        csv += QStringLiteral("%1.12.2026;%2;%3,00;0,00\n").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(description).arg(100 + i % 900);
    }
    return csv;
}

} // namespace

using bench::median;
using bench::timed;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::WriteRun run(kProgram, 7);
    const AppConfig &config = run.config;
    const int rounds = run.rounds;
    const bench::Building &building = run.building;
    const int lineCount = bench::envNumber(kProgram, "PELKORAN_BENCH_LINES", 5000);
    try {
        const QSqlDatabase db = run.database.handle();
        QList<IncomeStore::Account> accounts = IncomeStore::payingAccounts(db, building.apartId);
        if (accounts.isEmpty())
            bench::die(kProgram, QStringLiteral("Binada hesap yok."));
        const QString text = statementText(accounts, lineCount);
        StatementRules::Columns columns;
        columns.date = QStringLiteral("Tarih");
        columns.description = QStringLiteral("Açıklama");
        columns.amount = QStringLiteral("Tutar");

        std::vector<double> parse, read, match, floor;
        StatementRules::Parsed parsed;
        int matched = 0;
        qsizetype folded = 0;
        for (int r = 0; r < rounds; ++r) {
            parse.push_back(timed([&] {
                parsed = StatementRules::parse(StatementRules::parseCsv(text), columns, QStringLiteral("Örnek Bank"));
            }));
            read.push_back(timed([&] { accounts = IncomeStore::payingAccounts(db, building.apartId); }));
            match.push_back(timed([&] {
                QList<StatementMatch::Account> forMatching;
                forMatching.reserve(accounts.size());
                for (const IncomeStore::Account &a : std::as_const(accounts))
                    forMatching.append({a.blockName, a.door, a.name, a.balance});
                const StatementMatch::Matcher matcher(forMatching);
                matched = 0;
                for (const StatementRules::Line &l : std::as_const(parsed.lines))
                    matched += matcher.match(l.description, l.amount).account >= 0;
            }));
            floor.push_back(timed([&] {
                folded = 0;
                for (const StatementRules::Line &l : std::as_const(parsed.lines))
                    folded += StatementRules::fold(l.description).size();
            }));
        }
        if (parsed.lines.size() != lineCount)
            bench::die(kProgram, QStringLiteral("%1 satır okundu, %2 bekleniyordu.").arg(parsed.lines.size()).arg(lineCount));
        std::printf("veritabanı %s; bina %d: %lld hesap, %d satırlık ekstre, %d satır eşleşti (%d tur)\n",
                    qUtf8Printable(config.db.database), building.apartId, static_cast<long long>(accounts.size()), lineCount,
                    matched, rounds);
        const double p = median(parse), a = median(read), m = median(match), f = median(floor);
        std::printf("\n%-48s %10s %10s\n", "", "medyan ms", "en az ms");
        std::printf("%-48s %10.1f %10.1f\n", "parse: CSV, tutarlar, tarihler, parmak izleri", p, bench::fastest(parse));
        std::printf("%-48s %10.1f %10.1f\n", "accounts: IncomeStore::payingAccounts", a, bench::fastest(read));
        std::printf("%-48s %10.1f %10.1f\n", "match: dizin ve tüm satırların puanı", m, bench::fastest(match));
        std::printf("%-48s %10.1f %10.1f\n", "floor: açıklamaları bir kez katlamak", f, bench::fastest(floor));
        std::printf("match / floor = %.2f\n", m / f);
        Q_UNUSED(folded);

        // The screen, from the file on disk to the repainted grids.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ekstre.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            bench::die(kProgram, QStringLiteral("Ekstre dosyası yazılamadı: %1").arg(path));
        file.close();
        bench::FailingUi ui(kProgram);
        Session session;
        session.pelkoranBilgi.APART_ID = building.apartId;
        session.girisBilgileri.USERID = building.userId;
        AppContext ctx(run.database, ui, session);
        const QString bank = QStringLiteral("Bench Bank");
        const auto forgetMapping = [&] {
            SqlQuery(db, QStringLiteral("DELETE FROM A_BANKA_ESLEME WHERE T_APARTID = :APARTID AND T_BANKA = :B"))
                .bind(QStringLiteral("APARTID"), building.apartId)
                .bind(QStringLiteral("B"), bank)
                .exec();
        };
        forgetMapping();
        std::vector<double> screenMs;
        {
            TFrmBankaEkstre screen(ctx);
            screen.resize(1280, 720);
            screen.show();
            QApplication::processEvents();
            auto *banks = screen.findChild<QComboBox *>(QStringLiteral("ComboBanka"));
            if (!banks)
                bench::die(kProgram, QStringLiteral("ComboBanka yok"));
            for (int r = -1; r < rounds; ++r) { // the first round maps the columns: the bank is new
                banks->setEditText(bank);
                const double ms = timed([&] {
                    screen.openFile(path);
                    screen.BtnEslestirClick();
                    QApplication::processEvents();
                    screen.repaint();
                });
                if (r >= 0)
                    screenMs.push_back(ms);
            }
        }
        forgetMapping();
        std::printf("%-48s %10.1f %10.1f\n", "screen: dosyadan eşleşmiş, çizilmiş ekrana", median(screenMs),
                    bench::fastest(screenMs));
        bench::Goals goals(kProgram);
        goals.below(QStringLiteral("%1 satırlık ekstre, dosyadan çizilmiş eşleşmeye").arg(lineCount), median(screenMs), 1000);
        return goals.exitCode();
    } catch (const DbError &e) {
        bench::die(kProgram, e.text());
    }
}
