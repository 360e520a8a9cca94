// The door, tried as a stranger with the PC's sign-in account would: every routine that
// counts a try refuses the caller's transaction and charges the try before it compares, so
// no wrapper, rollback or crowd of calls buys a guess; a malformed call is answered as a
// wrong one; a stranger's failures slow the stranger, not the owner elsewhere; no building's
// open transaction holds up another's sign-in, sign-up or invoice; sessions end.
#include "db/DbError.h"
#include "db/PasswordKey.h"
#include "db/SignInRoutines.h"
#include "db/SqlQuery.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

const QString Owner = QStringLiteral("kapi@ornek.com");
const QString OwnerPassword = QStringLiteral("Kapı Şifresi 1");
const PasswordKey::Cost Cost{1, 8192};

// A statement and the values bound to its named marks.
struct Statement {
    Statement(const QString &text, QVariantMap bound = {}) : sql(text), values(std::move(bound)) {}
    QString sql;
    QVariantMap values;
};

// Runs statements one after another on one connection; the first refusal's text, or empty.
// A statement without values runs as typed (transaction and XA statements take no marks);
// one with values runs as the program runs its statements.
QString run(const QSqlDatabase &db, const QList<Statement> &statements)
{
    for (const Statement &s : statements) {
        if (s.values.isEmpty()) {
            QSqlQuery q(db);
            if (!q.exec(s.sql))
                return q.lastError().databaseText();
            continue;
        }
        try {
            SqlQuery q(db, s.sql);
            for (auto v = s.values.cbegin(); v != s.values.cend(); ++v)
                q.bind(v.key(), v.value());
            q.exec();
        } catch (const DbError &e) {
            return e.text();
        }
    }
    return QString();
}

QList<Statement> plain(const QStringList &statements)
{
    return QList<Statement>(statements.begin(), statements.end());
}

QVariant value(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

// A texted code made by the server as the sign-up or the reset makes it; the digits are
// read from the outbox, as the phone would get them.
struct Code {
    qint64 row = 0;
    QString digits;
};

} // namespace

class TestDoor : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    int building = 0;
    int other = 0;
    int owner = 0;
    QString ownerKey;  // the owner's key under its salt

    Database door{QStringLiteral("door")};

    QString keyOf(const QString &email, const QString &password)
    {
        const auto s = SignInRoutines::keySalt(door.handle(), email);
        return PasswordKey::derive(password, s.salt, s.cost);
    }

    QString source(const QSqlDatabase &db) { return value(db, QStringLiteral("SELECT SUBSTRING_INDEX(USER(), '@', -1)")).toString(); }

    // Failures counted against an address from the source `db` connects from.
    int failures(const QString &email, const QSqlDatabase &db)
    {
        return sqlScalar(t->handle(), QStringLiteral("SELECT NVL(MAX(T_HATA), 0) FROM A_GIRIS_DENEME"
                                                     " WHERE T_ANAHTAR = SHA2(CONCAT('0|', :M, '|', :S), 256)"),
                         QStringLiteral("M"), email.toLower(), QStringLiteral("S"), source(db))
            .toInt();
    }

    Code newCode(int kind, const QString &email)
    {
        SqlQuery(t->handle(), QStringLiteral("CALL pk_kod_uret(:TUR, :M, '(532)111-22-33', 'Kapi', 1, 'pc', 'ip', @s, @t)"))
            .bind(QStringLiteral("TUR"), kind)
            .bind(QStringLiteral("M"), email)
            .exec();
        Code c;
        c.row = sqlScalar(t->handle(), QStringLiteral("SELECT @s")).toLongLong();
        c.digits = sqlScalar(t->handle(), QStringLiteral(
            "SELECT REGEXP_SUBSTR(T_MESAJ, '[0-9]{6}') FROM SMS_GIDEN WHERE T_EKRAN = 'Kapi' ORDER BY T_SIRA DESC LIMIT 1"))
                       .toString();
        return c;
    }

    int tries(qint64 codeRow)
    {
        return sqlScalar(t->handle(), QStringLiteral("SELECT T_DENEME FROM A_KAYIT_KODU WHERE T_SIRA = :S"),
                         QStringLiteral("S"), codeRow).toInt();
    }

    // The CALL each routine that counts a try gets from a stranger: wrong answers all.
    Statement strangerCall(const QString &routine, qint64 codeRow)
    {
        const QString k = QString(64, QLatin1Char('a'));
        const QString s = QString(32, QLatin1Char('b'));
        if (routine == QLatin1String("pk_giris"))
            return {QStringLiteral("CALL pk_giris(:E, :K, 'pc', 'ip', 'v', @d, @k, @i, @p, @s, @u, @a, @r)"), {{"E", Owner}, {"K", k}}};
        if (routine == QLatin1String("pk_sifre_degistir"))
            return {QStringLiteral("CALL pk_sifre_degistir(:E, :K, :S, 1, 8192, :K, @d, @k)"), {{"E", Owner}, {"K", k}, {"S", s}}};
        if (routine == QLatin1String("pk_sifre_sifirla"))
            return {QStringLiteral("CALL pk_sifre_sifirla(:C, :E, '000000', :S, 1, 8192, :K, @d)"),
                    {{"C", codeRow}, {"E", Owner}, {"S", s}, {"K", k}}};
        if (routine == QLatin1String("pk_kayit"))
            return {QStringLiteral("CALL pk_kayit(:C, '000000', 'S', 'A', 0, 1, '', 'Y', 'yeni@ornek.com', '1', 1, 8192, :K,"
                                   " @d, @x, @y)"),
                    {{"C", codeRow}, {"K", k}}};
        return {QStringLiteral("CALL pk_cikis(:U, 1, :K)"), {{"U", owner}, {"K", QString(48, QLatin1Char('c'))}}};
    }

    int counted(const QString &routine, qint64 codeRow)
    {
        if (routine == QLatin1String("pk_giris") || routine == QLatin1String("pk_sifre_degistir"))
            return failures(Owner, door.handle());
        if (routine == QLatin1String("pk_cikis"))
            return sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_KULLANICI_GIRIS WHERE T_CIKIS IS NOT NULL")).toInt();
        return tries(codeRow);
    }

private Q_SLOTS:
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>(QStringLiteral("door"));
        Fixture f(t->handle());
        building = f.building();
        other = f.building({.name = QStringLiteral("Komşu Site")});
        owner = f.user(building, Owner, OwnerPassword);
        f.user(other, QStringLiteral("komsu@ornek.com"), QStringLiteral("Komşu Şifresi 1"));
        QVERIFY2(door.open(t->settings()), qPrintable(door.lastError()));
        ownerKey = keyOf(Owner, OwnerPassword);
    }
    void cleanupTestCase()
    {
        door.close();
        t.reset();
    }
    void init() { SqlQuery(t->handle(), QStringLiteral("DELETE FROM A_GIRIS_DENEME")).exec(); }

    // Inside a caller's transaction, plain or XA, with a savepoint or with autocommit off and
    // a statement already run, every counting routine is refused before it reads anything:
    // no try is counted that a rollback could take back, and nothing is compared.
    void wrappedCallsAreRefused_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("routine");
        const QList<std::tuple<const char *, QStringList, QStringList>> wrappers = {
            {"transaction", {QStringLiteral("START TRANSACTION")}, {QStringLiteral("ROLLBACK")}},
            {"XA", {QStringLiteral("XA START 'kapi'")}, {QStringLiteral("XA END 'kapi'"), QStringLiteral("XA ROLLBACK 'kapi'")}},
            {"savepoint", {QStringLiteral("START TRANSACTION"), QStringLiteral("SAVEPOINT s")},
             {QStringLiteral("ROLLBACK TO SAVEPOINT s"), QStringLiteral("ROLLBACK")}},
            {"autocommit off", {QStringLiteral("SET autocommit = 0"), QStringLiteral("SELECT COUNT(*) FROM A_OPTIONS")},
             {QStringLiteral("ROLLBACK"), QStringLiteral("SET autocommit = 1")}},
        };
        for (const auto &[name, before, after] : wrappers)
            for (const char *routine : {"pk_giris", "pk_sifre_degistir", "pk_sifre_sifirla", "pk_kayit", "pk_cikis"})
                QTest::addRow("%s, %s", name, routine) << before << after << QString::fromLatin1(routine);
    }
    void wrappedCallsAreRefused()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, routine);
        const Code code = newCode(routine == QLatin1String("pk_kayit") ? 0 : 1,
                                  routine == QLatin1String("pk_kayit") ? QStringLiteral("yeni@ornek.com") : Owner);
        const int was = counted(routine, code.row);
        const QString opened = run(door.handle(), plain(before));
        if (!opened.isEmpty() && before.first().startsWith(QLatin1String("XA"))
            && value(door.handle(), QStringLiteral("SELECT @@wsrep_on")).toInt() == 1)
            QSKIP("A Galera node takes no XA transaction: the wrapper itself is refused");
        QCOMPARE(opened, QString());
        const QString refused = run(door.handle(), {strangerCall(routine, code.row)});
        QCOMPARE(run(door.handle(), plain(after)), QString());
        QCOMPARE(refused, QStringLiteral("Bu işlem açık bir veritabanı işleminin içinden yapılamaz"));
        QCOMPARE(counted(routine, code.row), was);
    }

    // With autocommit off but nothing open the call runs, and its try stays counted however
    // the caller ends what follows.
    void theTryOutlivesTheCallersRollback()
    {
        const Code code = newCode(1, Owner);
        for (const QString &routine : {QStringLiteral("pk_giris"), QStringLiteral("pk_sifre_sifirla")}) {
            const int was = counted(routine, code.row);
            QCOMPARE(run(door.handle(), {QStringLiteral("SET autocommit = 0"), strangerCall(routine, code.row),
                                         QStringLiteral("ROLLBACK"), QStringLiteral("SET autocommit = 1")}),
                     QString());
            QCOMPARE(counted(routine, code.row), was + 1);
        }
    }

    // Forty wrong passwords at once get five comparisons; the rest wait. Twelve guesses at
    // one reset code at once get five; the right code afterwards is spent too.
    void aCrowdGetsFiveTries()
    {
        std::atomic<int> wrong{0}, waiting{0}, errors{0};
        const Code code = newCode(1, Owner);
        const auto crowd = [&](int n, const std::function<int(const QSqlDatabase &)> &attempt) {
            std::vector<std::thread> all;
            for (int i = 0; i < n; ++i)
                all.emplace_back([&, i] {
                    Database d(QStringLiteral("crowd_%1").arg(i));
                    if (!d.open(t->settings())) {
                        ++errors;
                        return;
                    }
                    try {
                        const int answer = attempt(d.handle());
                        if (answer == 1)
                            ++wrong;
                        else if (answer == 2)
                            ++waiting;
                        else
                            ++errors;
                    } catch (const DbError &e) {
                        qWarning("%s", qPrintable(e.text()));
                        ++errors;
                    }
                });
            for (auto &th : all)
                th.join();
        };
        const QString badKey(64, QLatin1Char('d'));
        crowd(40, [&](const QSqlDatabase &d) {
            const auto r = SignInRoutines::signIn(d, Owner, badKey, QString(), QString(), QString());
            return r.status == SignInRoutines::ServerSignIn::Status::Wrong ? 1
                   : r.status == SignInRoutines::ServerSignIn::Status::Blocked ? 2 : 0;
        });
        QCOMPARE(errors.load(), 0);
        QCOMPARE(wrong.load(), 5);
        QCOMPARE(waiting.load(), 35);
        QCOMPARE(failures(Owner, door.handle()), 5);

        wrong = 0;
        waiting = 0;
        const QString newSalt = PasswordKey::newSalt();
        const QString newKey = PasswordKey::derive(QStringLiteral("Saldırgan 1"), newSalt, Cost);
        const QString guess = code.digits == QLatin1String("100000") ? QStringLiteral("100001") : QStringLiteral("100000");
        crowd(12, [&](const QSqlDatabase &d) {
            switch (SignInRoutines::resetPassword(d, code.row, Owner, guess, newSalt, Cost, newKey)) {
            case SignInRoutines::ResetOutcome::WrongCode: return 1;
            case SignInRoutines::ResetOutcome::CodeExpired: return 2;
            default: return 0;
            }
        });
        QCOMPARE(errors.load(), 0);
        QCOMPARE(wrong.load(), 5);
        QCOMPARE(waiting.load(), 7);
        QCOMPARE(tries(code.row), 5);
        QCOMPARE(SignInRoutines::resetPassword(door.handle(), code.row, Owner, code.digits, newSalt, Cost, newKey),
                 SignInRoutines::ResetOutcome::CodeExpired);
    }

    // A call whose code, salt or key is malformed gets the answer of a wrong code, the same
    // for a registered and an unknown address, before anything is read: no try is spent and
    // the right code still works afterwards.
    void malformedCallsAnswerAsWrong_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("key");
        const QString s = QString(32, QLatin1Char('e'));
        const QString k = QString(64, QLatin1Char('f'));
        for (const QString &email : {Owner, QStringLiteral("kimse@ornek.com")}) {
            const QByteArray who = email == Owner ? "registered" : "unknown";
            QTest::addRow("%s, right code, empty salt", who.data()) << email << QStringLiteral("RIGHT") << QString() << k;
            QTest::addRow("%s, right code, key not hex", who.data()) << email << QStringLiteral("RIGHT") << s << QString(64, QLatin1Char('z'));
            QTest::addRow("%s, five digits", who.data()) << email << QStringLiteral("12345") << s << k;
            QTest::addRow("%s, letters", who.data()) << email << QStringLiteral("12a456") << s << k;
        }
    }
    void malformedCallsAnswerAsWrong()
    {
        QFETCH(QString, email);
        QFETCH(QString, code);
        QFETCH(QString, salt);
        QFETCH(QString, key);
        const Code c = newCode(1, email);
        if (code == QLatin1String("RIGHT"))
            code = c.digits;
        QCOMPARE(SignInRoutines::resetPassword(door.handle(), c.row, email, code, salt, Cost, key),
                 SignInRoutines::ResetOutcome::WrongCode);
        QCOMPARE(tries(c.row), 0);
        if (email != Owner)
            return;
        const QString newSalt = PasswordKey::newSalt();
        QCOMPARE(SignInRoutines::resetPassword(door.handle(), c.row, email, c.digits, newSalt, Cost,
                                               PasswordKey::derive(OwnerPassword, newSalt, Cost)),
                 SignInRoutines::ResetOutcome::Done);
        ownerKey = keyOf(Owner, OwnerPassword);
    }

    // The salt is answered alike for a registered, an unknown and an old-digest address:
    // the same shape, and steady between calls.
    void saltTellsNothing()
    {
        Fixture f(t->handle());
        f.legacyUser(building, QStringLiteral("eski@ornek.com"), QStringLiteral("Eski Şifre 1"));
        for (const QString &email : {Owner, QStringLiteral("kimse@ornek.com"), QStringLiteral("eski@ornek.com")}) {
            const auto first = SignInRoutines::keySalt(door.handle(), email);
            const auto again = SignInRoutines::keySalt(door.handle(), email);
            QCOMPARE(first.salt.size(), 32);
            QCOMPARE(first.salt, again.salt);
            QVERIFY(first.cost.ops > 0 && first.cost.memory >= 8192);
        }
    }

    // A stranger's failures from one place make that place wait, and over every unknown
    // place the address waits too; the owner, from a place it signed in from before, still
    // signs in. The second place is the server's own socket, seen as "localhost".
    void aStrangerDoesNotLockTheOwnerOut()
    {
        const QString socket = value(t->handle(), QStringLiteral("SELECT @@socket")).toString();
        const QString strangerUser = t->name() + QStringLiteral("_x");
        const QString password = PasswordKey::newSalt();
        const QStringList setup = {
            QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY '%2'").arg(strangerUser, password),
            QStringLiteral("GRANT EXECUTE ON PROCEDURE `%1`.`pk_giris` TO '%2'@'localhost'").arg(t->name(), strangerUser),
            QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '3' WHERE T_AD = 'HESAP_HATA_SINIRI'")};
        QCOMPARE(run(t->handle(), plain(setup)), QString());
        const auto restore = qScopeGuard([&] {
            run(t->handle(), {QStringLiteral("DROP USER '%1'@'localhost'").arg(strangerUser),
                              QStringLiteral("UPDATE A_SUNUCU_AYAR SET T_DEGER = '20' WHERE T_AD = 'HESAP_HATA_SINIRI'")});
        });
        QCOMPARE(SignInRoutines::signIn(door.handle(), Owner, ownerKey, QString(), QString(), QString()).status,
                 SignInRoutines::ServerSignIn::Status::SignedIn);

        DbSettings elsewhere = t->settings();
        elsewhere.host.clear();
        elsewhere.socket = socket;
        elsewhere.user = strangerUser;
        elsewhere.password = password;
        elsewhere.sslCa.clear();
        elsewhere.sslCert.clear();
        elsewhere.sslKey.clear();
        Database stranger(QStringLiteral("stranger"));
        QVERIFY2(stranger.open(elsewhere), qPrintable(stranger.lastError()));
        QCOMPARE(source(stranger.handle()), QStringLiteral("localhost"));
        const QString badKey(64, QLatin1Char('1'));
        QList<SignInRoutines::ServerSignIn::Status> answers;
        for (int i = 0; i < 4; ++i)
            answers << SignInRoutines::signIn(stranger.handle(), Owner, badKey, QString(), QString(), QString()).status;
        using S = SignInRoutines::ServerSignIn::Status;
        QCOMPARE(answers, (QList<S>{S::Wrong, S::Wrong, S::Wrong, S::Blocked}));
        QCOMPARE(SignInRoutines::signIn(stranger.handle(), Owner, ownerKey, QString(), QString(), QString()).status, S::Blocked);
        QCOMPARE(SignInRoutines::signIn(door.handle(), Owner, ownerKey, QString(), QString(), QString()).status, S::SignedIn);
    }

    // One building holds a transaction open over its invoice, its user and its own row;
    // another building signs in, signs up a third and enters an invoice meanwhile without
    // waiting on any lock (a wait would end in the one-second lock timeout). The held
    // invoice's id, rolled back, is never given again.
    void anOpenTransactionHoldsNoOtherBuildingUp()
    {
        Database asA(QStringLiteral("held_a"));
        t->signIn(asA, Owner, OwnerPassword);
        QCOMPARE(run(asA.handle(), {QStringLiteral("START TRANSACTION"),
                                    Statement(QStringLiteral("INSERT INTO A_FATURA (T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_TAR,"
                                                             " T_FATURA_TUTAR) VALUES (:B, 'E1', 1, CURDATE(), 10)"),
                                              {{"B", building}}),
                                    QStringLiteral("UPDATE A_KULLANICILAR SET T_NOT = 'tutuldu'"),
                                    QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_KILIT_SAYAC = T_KILIT_SAYAC + 1")}),
                 QString());
        const int held = value(asA.handle(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        QVERIFY(held > 0);

        Database d(QStringLiteral("held_door"));
        QVERIFY(d.open(t->settings()));
        QCOMPARE(run(d.handle(), {QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")}), QString());
        const auto signedIn = SignInRoutines::signIn(d.handle(), QStringLiteral("komsu@ornek.com"),
                                                     [&] {
                                                         const auto s = SignInRoutines::keySalt(d.handle(), QStringLiteral("komsu@ornek.com"));
                                                         return PasswordKey::derive(QStringLiteral("Komşu Şifresi 1"), s.salt, s.cost);
                                                     }(),
                                                     QString(), QString(), QString());
        QCOMPARE(signedIn.status, SignInRoutines::ServerSignIn::Status::SignedIn);

        const Code code = newCode(0, QStringLiteral("ucuncu@ornek.com"));
        QCOMPARE(run(d.handle(), {Statement(QStringLiteral("CALL pk_kayit(:C, :D, 'Üçüncü Site', 'Adres', 0, 1, '', 'Yönetici',"
                                                           " 'ucuncu@ornek.com', '1', 1, 8192, :K, @d, @x, @y)"),
                                            {{"C", code.row}, {"D", code.digits}, {"K", QString(64, QLatin1Char('a'))}})}),
                 QString());
        QCOMPARE(value(d.handle(), QStringLiteral("SELECT @d")).toInt(), 0);

        Database asB(QStringLiteral("held_b"));
        t->signIn(asB, QStringLiteral("komsu@ornek.com"), QStringLiteral("Komşu Şifresi 1"));
        QCOMPARE(run(asB.handle(), {QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"),
                                    Statement(QStringLiteral("INSERT INTO A_FATURA (T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_TAR,"
                                                             " T_FATURA_TUTAR) VALUES (:B, 'E7', 1, CURDATE(), 20)"),
                                              {{"B", other}})}),
                 QString());
        const int entered = value(asB.handle(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        QCOMPARE(run(asA.handle(), {QStringLiteral("ROLLBACK")}), QString());
        QVERIFY(entered > held);
        QCOMPARE(run(asA.handle(), {Statement(QStringLiteral("INSERT INTO A_FATURA (T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_TAR,"
                                                             " T_FATURA_TUTAR) VALUES (:B, 'E1', 1, CURDATE(), 10)"),
                                              {{"B", building}})}),
                 QString());
        QVERIFY(value(asA.handle(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt() > entered);
    }

    // Every sign-in leaves its login row; the sign-out stamps it and locks the identity, so
    // neither the password this sign-in was given nor one the identity set itself opens it
    // again; a new sign-in elsewhere ends the one before the same way. A sign-out without
    // the current password changes nothing.
    void sessionsEnd()
    {
        const auto rows = [&] {
            return sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_KULLANICI_GIRIS WHERE T_USERID = :U"),
                             QStringLiteral("U"), owner).toInt();
        };
        const int before = rows();
        Database first(QStringLiteral("session_1"));
        const BuildingIdentity one = t->signIn(first, Owner, OwnerPassword);
        QCOMPARE(run(first.handle(), {QStringLiteral("SET PASSWORD = PASSWORD('kendi seçtiğim')")}), QString());
        Database second(QStringLiteral("session_2"));
        const BuildingIdentity two = t->signIn(second, Owner, OwnerPassword);
        QCOMPARE(rows(), before + 2);
        DbSettings own = one.settings;
        for (const QString &password : {one.settings.password, QStringLiteral("kendi seçtiğim")}) {
            own.password = password;
            Database again(QStringLiteral("session_again"));
            QVERIFY2(!again.open(own), qPrintable(password));
        }

        const int row = sqlScalar(t->handle(), QStringLiteral("SELECT MAX(T_SIRA) FROM A_KULLANICI_GIRIS WHERE T_USERID = :U"),
                                  QStringLiteral("U"), owner).toInt();
        const auto stamped = [&] {
            return !sqlScalar(t->handle(), QStringLiteral("SELECT T_CIKIS FROM A_KULLANICI_GIRIS WHERE T_SIRA = :S"),
                              QStringLiteral("S"), row).isNull();
        };
        SignInRoutines::signOut(door.handle(), owner, row, one.settings.password);
        QVERIFY(!stamped());
        QCOMPARE(run(second.handle(), {QStringLiteral("SET PASSWORD = PASSWORD('yine kendim')")}), QString());
        SignInRoutines::signOut(door.handle(), owner, row, two.settings.password);
        QVERIFY(stamped());
        for (const QString &password : {two.settings.password, QStringLiteral("yine kendim")}) {
            own.password = password;
            Database again(QStringLiteral("session_after"));
            QVERIFY2(!again.open(own), qPrintable(password));
        }
        Database third(QStringLiteral("session_3"));
        t->signIn(third, Owner, OwnerPassword);
        QCOMPARE(value(third.handle(), QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM")).toInt(), 1);
    }

    // Off this machine every account requires TLS; db-grant refuses plain text there unless
    // the operator says so with the flag named for it.
    void plainTextOffLoopbackIsRefused()
    {
        TestDatabase g(QStringLiteral("grant"));
        const QString user = g.settings().user;
        const auto sslOf = [&](const QString &host) {
            return sqlScalar(g.adminHandle(), QStringLiteral("SELECT ssl_type FROM mysql.user WHERE User = :U AND Host = :H"),
                             QStringLiteral("U"), user, QStringLiteral("H"), host).toString();
        };
        const QMap<QString, QString> plain{{QStringLiteral("PELKORAN_IDENTITY_TLS"), QStringLiteral("0")},
                                           {QStringLiteral("PELKORAN_APP_PASSWORD"), PasswordKey::newSalt()}};
        QString output;
        QCOMPARE(g.runScript(QStringLiteral("db-grant"), {user, QStringLiteral("10.9.8.7")}, plain, &output), 2);
        QVERIFY2(output.contains(QStringLiteral("--allow-plaintext-off-loopback")), qPrintable(output));
        QVERIFY(sslOf(QStringLiteral("10.9.8.7")).isNull());
        QCOMPARE(g.runScript(QStringLiteral("db-grant"), {QStringLiteral("--allow-plaintext-off-loopback"), user,
                                                          QStringLiteral("10.9.8.7")},
                             plain, &output),
                 0);
        QCOMPARE(sslOf(QStringLiteral("10.9.8.7")), QString());
        QCOMPARE(g.runScript(QStringLiteral("db-grant"), {user, QStringLiteral("10.9.8.7")},
                             {{QStringLiteral("PELKORAN_APP_PASSWORD"), PasswordKey::newSalt()}}, &output),
                 0);
        QCOMPARE(sslOf(QStringLiteral("10.9.8.7")), QStringLiteral("ANY"));
        QCOMPARE(run(g.adminHandle(), {QStringLiteral("DROP USER '%1'@'10.9.8.7'").arg(user)}), QString());
    }
};

QTEST_GUILESS_MAIN(TestDoor)
#include "tst_door.moc"
