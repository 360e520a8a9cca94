// Times two reports on a generated database (scripts/generate-data), each against a bare
// indexed read of the same rows in the same run: the owner and resident list of the big
// building written to a PDF, and a 500-movement running-balance statement (statement,
// layout, and with its PDF). The 500 movements are added to one account inside a
// transaction that is rolled back at the end, so the database is left as it was. Not a
// test: see bench/README.md.

#include "bench/BenchSupport.h"
#include "db/SqlQuery.h"
#include "reports/Layouts.h"
#include "reports/ReportStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The bind name for the :APARTID placeholder that every statement in this file uses.
const QString kApart = QStringLiteral("APARTID");

using bench::Series;
using bench::timed;

// Falls back when the variable is unset, is not a whole number, or is negative. For example, "-3"
// or "abc" gives the fallback, and "0" is kept as 0.
int envInt(const QProcessEnvironment &env, const char *name, int fallback)
{
    // Stays false when the text does not parse, so the fallback is used.
    bool ok = false;
    const int v = env.value(QLatin1String(name)).toInt(&ok);
    return ok && v >= 0 ? v : fallback;
}

// Every row of a statement fetched, nothing else done with it.
int bareRead(const QSqlDatabase &db, const QString &sql, const QList<std::pair<QString, QVariant>> &binds)
{
    // Binds are applied in the order given before exec. The statement must name every placeholder
    // it is bound to.
    SqlQuery q(db, sql);
    for (const auto &[name, value] : binds)
        q.bind(name, value);
    q.exec();
    // Counts the fetched rows whose first column is valid. This count is the row total printed in
    // the headings.
    int rows = 0;
    while (q.next())
        rows += q.value(0).isValid() ? 1 : 0;
    return rows;
}

// Each row shows the series' minimum, its median, and its median divided by the floor's median.
// The floor's own row therefore reads 1.0.
void print(const std::vector<const Series *> &series, const Series &floor)
{
    std::printf("%s %10s %10s %10s\n", qUtf8Printable(QStringLiteral("ölçüm").leftJustified(52)), "en az ms", "ortanca",
                "x taban");
    for (const Series *s : series)
        std::printf("%s %10.2f %10.2f %10.1f\n", qUtf8Printable(QString::fromUtf8(s->name).leftJustified(52)), s->min(),
                    s->median(), s->median() / floor.median());
}

} // namespace

// Runs the member list timings first and then the statement timings, against the same building and
// the same PDF path. It returns the goals' exit code.
int main(int argc, char **argv)
{
    // The layouts are drawn with fonts, which needs a display plugin, so "offscreen" is set unless
    // one is already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto env = QProcessEnvironment::systemEnvironment();
    Database database(QStringLiteral("bench"));
    const AppConfig config = bench::open(database, "bench_reports");
    const QSqlDatabase db = database.handle();
    const int rounds = std::max(1, envInt(env, "PELKORAN_BENCH_ROUNDS", 10));
    // Every PDF write goes to the same file in this temporary directory, which is removed when the
    // directory object is destroyed.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
    const QDateTime printed = QDateTime::currentDateTime();

    // A value of 0 here means no building was given, so one is chosen below.
    int apartId = envInt(env, "PELKORAN_BENCH_BIG_APARTID", 0);
    try {
        // Picks the building with the most units, taking the lowest id on a tie. If no building is
        // found, 0 is left and the program stops below.
        if (apartId == 0)
            apartId = sqlScalar(db, QStringLiteral("SELECT T_APARTID FROM A_TANIM_DAIRE GROUP BY T_APARTID"
                                                   " ORDER BY COUNT(*) DESC, T_APARTID LIMIT 1")).toInt();
        if (apartId == 0)
            bench::die("bench_reports", QStringLiteral("Veritabanında birimi olan bina yok; önce scripts/generate-data çalıştırın."));
        // Runs only after the building is settled, since it takes the building's id.
        bench::becomeUser(database, config.db, apartId, "bench_reports");

        // 1. The owner and resident list of the big building, to a PDF.
        const QString floorSql = QStringLiteral(
            "SELECT D.T_SIRA, D.T_KAPINO, D.T_M_ADI_SOYADI, D.T_OTURAN_UYEID FROM A_TANIM_DAIRE D WHERE D.T_APARTID = :APARTID");
        // Read once, untimed, for the unit count shown in the heading.
        const int flats = bareRead(db, floorSql, {{kApart, apartId}});
        Series floor{"taban: birimlerin indeksli okunuşu", {}};
        Series query{"üye listesi sorgusu (ReportStore::memberList)", {}};
        Series layout{"sorgu + yerleşim (R_UyeListesi)", {}};
        Series whole{"sorgu + yerleşim + PDF", {}};
        int pages = 0;
        // Rounds -2 and -1 are warm-ups: they are timed, but their numbers are dropped. With 10
        // rounds, 12 passes run and 10 are kept.
        for (int round = -2; round < rounds; ++round) {
            const double a = timed([&] { bareRead(db, floorSql, {{kApart, apartId}}); });
            const double b = timed([&] { ReportStore::memberList(db, apartId); });
            // The page count comes from the last pass and is printed in the heading.
            const double c = timed([&] { pages = layouts::R_UyeListesi(ReportStore::memberList(db, apartId), false, printed).pageCount(); });
            const double d = timed([&] {
                if (!layouts::R_UyeListesi(ReportStore::memberList(db, apartId), false, printed).writePdf(pdf))
                    bench::die("bench_reports", QStringLiteral("PDF yazılamadı"));
            });
            // Skips the warm-up rounds after all four steps have run, so every pass does the same
            // work.
            if (round < 0)
                continue;
            floor.ms.push_back(a);
            query.ms.push_back(b);
            layout.ms.push_back(c);
            whole.ms.push_back(d);
        }
        std::printf("bina %d: %d birim, %d sayfa, %d tur\n\n", apartId, flats, pages, rounds);
        print({&floor, &query, &layout, &whole}, floor);
        std::printf("\n");

        // 2. A 500-movement statement: one account of the building gets 500 movements for
        // the run only. The member is picked as the report screen offers it: by its line in
        // the member list, read after the movements went in (the line shows the balance).
        if (!QSqlDatabase(db).transaction())
            bench::die("bench_reports", QStringLiteral("İşlem açılamadı"));
        // Chooses the active member with the lowest T_SIRA. That member's account is the one given
        // the movements.
        SqlQuery pick(db, QStringLiteral("SELECT U.T_SIRA, U.T_DAIREID, U.T_ADISOYADI FROM A_UYE U"
                                         " WHERE U.T_APARTID = :APARTID AND U.T_AKTIF = 1 ORDER BY U.T_SIRA LIMIT 1"));
        pick.bind(kApart, apartId).exec();
        if (!pick.next())
            bench::die("bench_reports", QStringLiteral("Binada etkin üye yok"));
        const int member = pick.toInt(QStringLiteral("T_SIRA"));
        const int flat = pick.toInt(QStringLiteral("T_DAIREID"));
        const QString name = pick.text(QStringLiteral("T_ADISOYADI"));
        // Clears the member's existing movements so the statement holds exactly the 500 added
        // next. Both this delete and the insert are inside the transaction and are undone by the
        // rollback.
        SqlQuery(db, QStringLiteral("DELETE FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID AND T_UYEID = :UYEID"))
            .bind(kApart, apartId).bind(QStringLiteral("UYEID"), member).exec();
        // The numbers 1..500 from a recursive list: a building's identity may not read the
        // Sequence engine's tables.
        SqlQuery(db, QStringLiteral(
                     "INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY,"
                     "  T_ACIKLAMA, T_TUTAR, T_TARIH, T_DONEM, T_KATEGORI, T_CREATEUSER)"
                     " SELECT M.H + S.seq, :APARTID, :UYEID, :DAIREID, MOD(S.seq, 2), CASE WHEN MOD(S.seq, 2) = 0 THEN 1 ELSE 4 END,"
                     "        CONCAT('Hareket ', S.seq), 100 + MOD(S.seq, 7), DATE_SUB(CURDATE(), INTERVAL S.seq DIV 2 DAY), '', 1, 0"
                     "   FROM (WITH RECURSIVE R(seq) AS (SELECT 1 UNION ALL SELECT seq + 1 FROM R WHERE seq < 500) SELECT seq FROM R) S,"
                     "        (SELECT MAX(T_HAREKETID) H FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID) M"))
            .bind(kApart, apartId).bind(QStringLiteral("UYEID"), member).bind(QStringLiteral("DAIREID"), flat).exec();
        // The line exactly as the report screen lists it. A line must contain the name and also
        // resolve back to the same member and flat, because names can repeat across lines.
        QString choice;
        for (const QString &line : ReportStore::memberChoices(db, apartId, false)) {
            if (!line.contains(name))
                continue;
            const auto found = ReportStore::findMember(db, apartId, line);
            if (found && found->memberId == member && found->flatId == flat) {
                choice = line;
                break;
            }
        }
        // An empty choice means no listed line led back to this member.
        if (choice.isEmpty())
            bench::die("bench_reports", QStringLiteral("Üye %1 (%2) üye listesinde bulunamadı.").arg(member).arg(name));
        // The floor for the statement: the same 500 movements read by the account's key.
        const QString stmtFloorSql = QStringLiteral(
            "SELECT H.T_HAREKETID, H.T_TUR, H.T_TUTAR, H.T_TARIH, H.T_ACIKLAMA FROM A_UYE_HAREKET H"
            " WHERE H.T_APARTID = :APARTID AND H.T_DAIREID = :DAIREID AND H.T_UYEID = :UYEID");
        const QList<std::pair<QString, QVariant>> stmtBinds{{kApart, apartId}, {QStringLiteral("DAIREID"), flat},
                                                            {QStringLiteral("UYEID"), member}};
        Series sFloor{"taban: 500 hareketin indeksli okunuşu", {}};
        Series sQuery{"üye arama + ekstre sorgusu", {}};
        Series sLayout{"üye arama + sorgu + yerleşim (R_Bireysel2)", {}};
        Series sWhole{"üye arama + sorgu + yerleşim + PDF", {}};
        int rows = 0;
        for (int round = -2; round < rounds; ++round) {
            // Set on every pass, so the printed count is that of the last pass; 500 is expected.
            const double a = timed([&] { rows = bareRead(db, stmtFloorSql, stmtBinds); });
            // Each timed step includes resolving the chosen line with findMember, as the screen
            // does before it asks for the statement.
            const double b = timed([&] { ReportStore::runningStatement(db, apartId, *ReportStore::findMember(db, apartId, choice)); });
            const double c = timed([&] {
                layouts::R_Bireysel2(ReportStore::runningStatement(db, apartId, *ReportStore::findMember(db, apartId, choice)), printed);
            });
            const double d = timed([&] {
                layouts::R_Bireysel2(ReportStore::runningStatement(db, apartId, *ReportStore::findMember(db, apartId, choice)), printed)
                    .writePdf(pdf);
            });
            if (round < 0)
                continue;
            sFloor.ms.push_back(a);
            sQuery.ms.push_back(b);
            sLayout.ms.push_back(c);
            sWhole.ms.push_back(d);
        }
        // Undoes the delete and the 500 inserts, leaving the database as it was before the run.
        QSqlDatabase(db).rollback();
        std::printf("ekstre: üye %d, %d hareket\n\n", member, rows);
        print({&sFloor, &sQuery, &sLayout, &sWhole}, sFloor);
        bench::Goals goals("bench_reports");
        // The goals are judged on medians: the member list through to its PDF under 2000 ms, and
        // the 500-movement statement laid out under 300 ms.
        goals.below(QStringLiteral("büyük binanın üye listesi, PDF'e kadar"), whole.median(), 2000);
        goals.below(QStringLiteral("500 hareketli ekstre, önizlemeye hazır"), sLayout.median(), 300);
        // Nonzero when any goal was missed.
        return goals.exitCode();
    } catch (const DbError &e) {
        bench::die("bench_reports", e.text());
    }
}
