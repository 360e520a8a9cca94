#pragma once

#include "db/Money.h"
#include "domain/ItemKind.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Builds small, readable buildings for tests straight into the database: the rows a
// manager would have made through the screens, with ids allocated the way the program
// allocates them (movement ids from the building's counter).
class Fixture {
public:
    explicit Fixture(QSqlDatabase db) : m_db(std::move(db)) {}

    struct BuildingOptions {
        QString name = QStringLiteral("Deneme Sitesi");
        int heatingType = 0;
        bool managerPaysGas = true;
        bool doormanPaysGas = true;
        QString incomeColour = QStringLiteral("clLime");
        QString expenseColour = QStringLiteral("clRed");
    };
    int building(const BuildingOptions &options);
    int building() { return building(BuildingOptions{}); }
    // A user who signs in with this password.
    int user(int apartId, const QString &email, const QString &password, bool active = true,
             const QString &name = QStringLiteral("Yönetici Kullanıcı"));
    // A user still on the old unsalted digest of the password (before its first sign-in
    // after the upgrade).
    int legacyUser(int apartId, const QString &email, const QString &password, bool active = true);

    int block(int apartId, const QString &name);

    struct FlatOptions {
        int m2 = 100;
        int usage = 1; // 1 flat, 2 workplace
        QString owner = QStringLiteral("Mülk Sahibi");
        QString ownerPhone = QStringLiteral("(532)111-22-33");
        QString ownerTc = QStringLiteral("0");
        QString serial = QString(); // empty: none (NULL)
        QString floor = QStringLiteral("1");
    };
    int flat(int apartId, int blockId, const QString &door, const FlatOptions &options);
    int flat(int apartId, int blockId, const QString &door) { return flat(apartId, blockId, door, FlatOptions{}); }

    struct ResidentOptions {
        bool ownerLivesHere = false;
        bool manager = false;
        bool doorman = false;
        QString phone = QStringLiteral("(555)123-45-67");
        QString email = QString(); // empty: none (NULL)
    };
    // Moves a resident into the flat (the flat's occupant points to it).
    int resident(int apartId, int flatId, const QString &name, const ResidentOptions &options);
    int resident(int apartId, int flatId, const QString &name) { return resident(apartId, flatId, name, ResidentOptions{}); }
    // The resident leaves: passive, move-out date today, the flat vacant.
    void moveOut(int apartId, int residentId);

    // Member ledger rows; each returns its movement id.
    int debt(int apartId, int flatId, int residentId, Money amount, QDate date = QDate::currentDate(),
             int category = 1, int detail = 1, int group = 0);
    int payment(int apartId, int flatId, int residentId, Money amount, QDate date = QDate::currentDate());
    // Building cash movements: kind 0 income, 1 expense, 2 invoice payment.
    int buildingMovement(int apartId, int kind, int detail, Money amount, QDate date = QDate::currentDate(),
                         const QString &description = QString());

    // An income item, expense item or debt category under the given code.
    void item(int apartId, ItemKind kind, int code, const QString &name, bool active = true);
    // The items every new building starts with (the sign-up copy of the template rows):
    // income and expense items and the debt categories "Aidat" (1), "Demirbaş" (2),
    // "Bakım Onarım" (3) and "Diğer Borçlandırma" (4).
    void templateItems(int apartId);

    void installation(int apartId, const QString &number, int kind, int location = 0);
    int invoice(int apartId, const QString &installation, int kind, Money amount, QDate date, QDate due,
                bool paid = false);
    // An archived per-flat meter reading of an invoice.
    void reading(int invoiceId, int apartId, int flatId, int residentId, int first, int last);

    // An accepted message in the SMS log, sent at `when` (module 1: this application).
    void smsSent(int apartId, int module, const QString &screen, const QString &message, const QString &phone,
                 const QDateTime &when);

    // The first column of the first row of a statement (parameters as name, value pairs).
    QVariant value(const QString &sql) const;
    template <typename... Binds>
    QVariant value(const QString &sql, const Binds &...binds) const;

    QSqlDatabase handle() const { return m_db; }

private:
    int userRow(int apartId, const QString &email, const QString &digest, bool active, const QString &name);
    int nextId(const QString &sql, int apartId) const;
    QSqlDatabase m_db;
};

#include "db/SqlQuery.h"

template <typename... Binds>
QVariant Fixture::value(const QString &sql, const Binds &...binds) const
{
    return sqlScalar(m_db, sql, binds...);
}
