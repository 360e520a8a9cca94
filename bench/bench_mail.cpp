// Times sending 100 residents their running statements by mail, in the same run:
//   floor   the 100 statements' reads alone (ReportStore::runningStatement), nothing drawn;
//   make    the 100 statements read, laid out and drawn to PDF on this machine
//           (StatementMail::make, what the page does after the question);
//   queue   the 100 messages with their PDFs put into the mail outbox in one transaction
//           (MailStore::queueCampaign, the server's triggers included).
// The building is the one with the most units (or PELKORAN_BENCH_APARTID); its first 100
// current residents get a made-up address for the run. The goal, judged on the median of
// the rounds (PELKORAN_BENCH_ROUNDS, 5): make and queue together under 10 s
// (PELKORAN_BENCH_MAIL_TARGET_MS). The rows of the runs are removed. Not a test: see
// bench/README.md.

#include "BenchSupport.h"

#include "db/SqlQuery.h"
#include "mail/MailStore.h"
#include "mail/StatementMail.h"
#include "reports/ReportStore.h"

#include <QApplication>
#include <QDate>

#include <cstdio>

int main(int argc, char **argv)
{
    // The PDFs are drawn with fonts: a display plugin is needed, "offscreen" will do.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char *program = "bench_mail";
    const int rounds = std::max(1, bench::envNumber(program, "PELKORAN_BENCH_ROUNDS", 5));
    const double target = bench::envNumber(program, "PELKORAN_BENCH_MAIL_TARGET_MS", 10000);
    try {
        Database database;
        bench::open(database, program);
        const QSqlDatabase db = database.handle();
        const bench::Building b = bench::writeBuilding(db, program);
        QList<MailRecipient> chosen = MailStore::residents(db, b.apartId).mid(0, 100);
        for (qsizetype i = 0; i < chosen.size(); ++i) {
            chosen[i].address = QStringLiteral("uye%1@ornek.com").arg(i);
            chosen[i].optedOut = false;
        }
        if (chosen.size() < 100)
            bench::die(program, QStringLiteral("the building has %1 residents, 100 are needed").arg(chosen.size()));
        SqlQuery(db, QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '100000' WHERE T_AD = 'MAIL_GUNLUK_KOTA'")).exec();
        const QString building = ReportStore::buildingName(db, b.apartId);
        std::printf("%lld statements per run, building %d, %d rounds, milliseconds\n", qlonglong(chosen.size()), b.apartId,
                    rounds);
        std::printf("%-6s %10s %10s %10s %12s\n", "round", "floor", "make", "queue", "pdf_bytes");
        bench::Series floor{"floor", {}}, make{"make", {}}, queue{"queue", {}};
        for (int r = 0; r < rounds; ++r) {
            floor.ms.push_back(bench::timed([&] {
                for (const MailRecipient &m : std::as_const(chosen))
                    ReportStore::runningStatement(db, b.apartId, {m.blockId, m.flatId, m.memberId, m.block, m.door, m.name, m.balance});
            }));
            StatementMail::Batch made;
            make.ms.push_back(bench::timed([&] {
                made = StatementMail::make(db, b.apartId, chosen, building, QStringLiteral("Bench"), QDate::currentDate(), 0);
            }));
            if (made.messages.size() != chosen.size())
                bench::die(program, QStringLiteral("not every statement was made"));
            qint64 bytes = 0;
            for (const OutgoingMail &m : std::as_const(made.messages))
                bytes += m.attachment.size();
            queue.ms.push_back(bench::timed([&] {
                MailStore::queueCampaign(db, b.apartId, QStringLiteral("BENCH"), made.messages, 0, QStringLiteral("bench"),
                                         QStringLiteral("127.0.0.1"));
            }));
            std::printf("%-6d %10.1f %10.1f %10.1f %12lld\n", r + 1, floor.ms.back(), make.ms.back(), queue.ms.back(),
                        qlonglong(bytes));
            SqlQuery(db, QStringLiteral("DELETE FROM MAIL_GIDEN WHERE T_EKRAN = 'BENCH'")).exec();
            SqlQuery(db, QStringLiteral("DELETE FROM MAIL_KAMPANYA WHERE T_EKRAN = 'BENCH'")).exec();
            SqlQuery(db, QStringLiteral("DELETE FROM A_MAIL_KOTA WHERE T_APARTID = :A")).bind(QStringLiteral("A"), b.apartId).exec();
        }
        SqlQuery(db, QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '500' WHERE T_AD = 'MAIL_GUNLUK_KOTA'")).exec();
        std::printf("median   floor %.1f  make %.1f (%.1fx floor)  queue %.1f\n", floor.median(), make.median(),
                    make.median() / std::max(floor.median(), 0.001), queue.median());
        bench::Goals goals(program);
        goals.below(QStringLiteral("100 ekstre hazırla ve sıraya koy"), make.median() + queue.median(), target);
        return goals.exitCode();
    } catch (const DbError &e) {
        bench::die(program, e.text());
    }
}
