// Many managers at once on one building, for a bounded time: N client threads, each with its
// own connection, post dues, record payments, income and expenses (some sized so two together
// exceed the cash), enter invoices and share them, pay invoices and delete movements, all
// through the program's own stores. Each client is given the nodes of a cluster as a PC's
// configuration lists them, each list starting at another node (client i at node i), and
// the program's own node choice takes it to the building's node; one that loses its
// connection reconnects (to the next node while that one is gone) and carries on. Every action carries a unique marker, and at the end every
// acknowledged action must be in the books exactly once (or, once deleted, in the deletion
// log exactly once), then scripts/check-books judges the building. Each client signs in as
// the building's user through the program's own sign-in, so it has exactly the program's
// rights; the setup reading, the final check and check-books use an operator's connection.
// Not a test: see bench/README.md and scripts/soak.

#include "BenchSupport.h"

#include "app/SignIn.h"

#include "db/Config.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "invoices/InvoiceStore.h"
#include "invoices/ShareRules.h"
#include "invoices/ShareStore.h"
#include "ledger/ChargeRules.h"
#include "ledger/ChargeStore.h"
#include "common/DeletionStore.h"
#include "ledger/ExpenseStore.h"
#include "ledger/IncomeStore.h"
#include "domain/MovementKind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

// Program name used as the prefix of every message passed to bench::die and of the stderr line a
// client prints when it cannot connect.
const char *const kProgram = "bench_soak";
// Name of the bind parameter that the queries here write as :APARTID, always bound to the
// building's id.
const QString kApart = QStringLiteral("APARTID");

// The order of these values indexes kOpNames, kWeights and the Stats arrays, and OpCount is their
// length, so a new operation must go before OpCount and into both tables at the same index.
enum Op { Charge, Payment, Income, Expense, BigExpense, Invoice, InvoicePayment, Delete, OpCount };
// Printed in the final table and attached to the first error text of each native code, indexed by
// Op.
const char *const kOpNames[OpCount] = {"aidat/borç", "ödeme", "gelir", "gider", "büyük gider", "fatura", "fatura ödeme",
                                        "silme"};
// How often each operation is picked.
const int kWeights[OpCount] = {8, 18, 14, 16, 8, 10, 8, 18};

// One cluster node from --nodes; a Node with an empty host stands for the configured server
// itself, which parse adds when no --nodes is given.
struct Node {
    QString host;
    int port = 0;
    QString describe(const DbSettings &s) const
    {
        // With an empty host it shows the configured socket, or the configured host:port when
        // there is no socket, so the startup line never prints a bare colon.
        return host.isEmpty() ? (s.socket.isEmpty() ? QStringLiteral("%1:%2").arg(s.host).arg(s.port) : s.socket)
                              : QStringLiteral("%1:%2").arg(host).arg(port);
    }
};

// Filled by parse from the command line and the PELKORAN_SOAK_* environment; every client holds a
// reference to the one instance built in main.
struct Options {
    int clients = 8;
    int seconds = 120;
    int building = 0;
    int reconnectSeconds = 90;
    QList<Node> nodes;
    // Default path built at compile time from PELKORAN_SOURCE_DIR; --check-books replaces it and
    // --no-check-books skips running it.
    QString checker = QStringLiteral(PELKORAN_SOURCE_DIR "/scripts/check-books");
    bool runChecker = true;
    // The operator's connection (PELKORAN_SOAK_ADMIN_*); the configured one when not given.
    DbSettings admin;
    // The user's password (PELKORAN_SOAK_PASSWORD): with it every client signs in on the
    // configured account, the sign-in account; without it the clients use that account itself.
    QString password;
};

// What every client reads once, before the clock starts.
struct Building {
    // Either --building or the smallest positive T_ID; readBuilding dies when this stays 0.
    int id = 0;
    // Smallest T_USERID of the building's users, 0 when it has none; it is stamped on every
    // posting and deletion.
    int userId = 0;
    QString email; // the user's sign-in address
    // Only flats whose resident id is nonzero, so charge() always posts dues to a flat with
    // someone living there.
    QList<ChargeStore::Flat> flats; // with an active resident
    QList<IncomeStore::Account> accounts;
    QList<QPair<QString, int>> incomeItems;  // name, code
    QList<QPair<QString, int>> expenseItems; // name, code
    // Installations of kinds 1 to 4 combined, from which invoice() picks at random.
    QList<InvoiceStore::Installation> installations;
};

// ---- What was done, for the final check ----

enum class Fate { Acked, Unknown, NotDone };

// A movement an acknowledged action wrote; the deletions pick from these.
struct Movement {
    // A movement id from an acknowledged action; ids are unique, and Registry keys its index on
    // them.
    int id = 0;
    // True for Charge and Payment rows, which are member movements and are deleted with
    // memberMovement; false for building movements.
    bool member = false;
    // Kind and detail are handed back unchanged to the DeletionStore call that deletes this
    // movement.
    int kind = 0;
    int detail = 0;
    // Live until a delete is confirmed (Deleted); a delete whose connection was lost turns a Live
    // movement into DeleteUnknown, which verify accepts in either the books or the deletion log,
    // but only once.
    enum State { Live, Deleted, DeleteUnknown } state = Live;
};

// One attempted operation; every attempt that reaches pending() is registered exactly once, with
// the fate it ended in.
struct Action {
    // Unique text written into the row's description or invoice serial, which is how verify finds
    // the rows afterwards.
    QString marker;
    Op op = Payment;
    // Acked means the store call returned; Unknown means the connection dropped mid-call, so it
    // may or may not have committed; NotDone means it was refused or failed without a lost
    // connection.
    Fate fate = Fate::NotDone;
    QList<int> ids;     // the movement ids it was given (acknowledged only)
    // Charge sets it to the number of distinct flats and Invoice to 0; for an Unknown action
    // verify accepts either no rows or exactly this many.
    int expectedRows = 1; // movement rows it writes when it is written at all
    int invoiceId = 0;  // Invoice: its id; InvoicePayment: the invoice paid
    int detail = 0;     // Income, expense: the item's code
    int shares = 0;     // Invoice: member debts posted with it
    // For Invoice and InvoicePayment it is the invoice total; pickInvoice hands it back so a
    // payment pays the whole invoice.
    Money amount;
};

// Shared by all client threads; every method that changes state takes m_mutex, and main reads it
// only after all threads have joined.
class Registry {
public:
    // Records every attempt in m_actions, whatever its fate; only acknowledged ones feed the pools
    // that payments and deletions pick from.
    void add(const Action &a)
    {
        std::lock_guard lock(m_mutex);
        m_actions.push_back(a);
        // An Unknown or NotDone action has no known ids, so it never becomes a deletion target.
        if (a.fate != Fate::Acked)
            return;
        // An invoice writes no movement under its own marker, so it only joins the pool that
        // payInvoice draws from.
        if (a.op == Invoice) {
            m_invoices.push_back({a.invoiceId, a.amount});
            return;
        }
        // Each acknowledged id becomes a Movement whose member flag, kind and detail are what
        // deleteMovement later passes to DeletionStore; Income, Expense and BigExpense share the
        // default branch, split only by op.
        for (int id : a.ids) {
            Movement m;
            switch (a.op) {
            case Charge: m = {id, true, MemberMovement::Debt, 1}; break;
            case Payment: m = {id, true, MemberMovement::Payment, 4}; break;
            case InvoicePayment: m = {id, false, BuildingMovement::InvoicePayment, a.invoiceId}; break;
            default: m = {id, false, a.op == Income ? BuildingMovement::Income : BuildingMovement::Expense, a.detail}; break;
            }
            // The id-to-position map lets deleted() and movement() find an entry without scanning;
            // positions stay valid because m_movements is only ever appended to.
            m_movementIndex[id] = m_movements.size();
            m_movements.push_back(m);
        }
    }

    // One of the latest movements, deleted or not: clients pick the same ones now and then,
    // which is the point.
    std::optional<Movement> pickMovement(std::mt19937 &rng)
    {
        std::lock_guard lock(m_mutex);
        if (m_movements.empty())
            return std::nullopt;
        // Picks among the newest 48 movements; with 100 recorded the draw is 0..47, which gives
        // positions 99 down to 52, and with 10 recorded any of them.
        const size_t window = std::min<size_t>(m_movements.size(), 48);
        // Returns a copy, so the caller never holds a reference into the vector after the lock is
        // released.
        return m_movements[m_movements.size() - 1 - std::uniform_int_distribution<size_t>(0, window - 1)(rng)];
    }
    // The same draw over the newest 16 invoices, so several clients often try to pay the same one
    // and all but one are refused.
    std::optional<QPair<int, Money>> pickInvoice(std::mt19937 &rng)
    {
        std::lock_guard lock(m_mutex);
        if (m_invoices.empty())
            return std::nullopt;
        const size_t window = std::min<size_t>(m_invoices.size(), 16);
        return m_invoices[m_invoices.size() - 1 - std::uniform_int_distribution<size_t>(0, window - 1)(rng)];
    }
    // A confirmed delete always sets Deleted; an unconfirmed one only downgrades Live, so a delete
    // already confirmed by any client stays Deleted.
    void deleted(int id, bool known)
    {
        std::lock_guard lock(m_mutex);
        // at() throws for an id that was never added; the ids given here come from pickMovement,
        // so they are registered.
        Movement &m = m_movements[m_movementIndex.at(id)];
        if (known)
            m.state = Movement::Deleted;
        else if (m.state == Movement::Live)
            m.state = Movement::DeleteUnknown;
    }

    // Only after every client has stopped.
    const std::vector<Action> &actions() const { return m_actions; }
    // Like actions(), read without the lock, and only after every client has stopped.
    const Movement &movement(int id) const { return m_movements[m_movementIndex.at(id)]; }

private:
    std::mutex m_mutex;
    std::vector<Action> m_actions;
    std::vector<Movement> m_movements;
    // Movement id to its position in m_movements.
    std::map<int, size_t> m_movementIndex;
    // Invoice id and total for each acknowledged invoice, in order of acknowledgement.
    std::vector<QPair<int, Money>> m_invoices;
};

// ---- Per-client figures ----

struct Stats {
    // Each client fills its own Stats on its own thread; main sums them with add() only after the
    // join, so no locking is needed.
    qint64 done[OpCount] = {};
    qint64 tried[OpCount] = {};
    // Expenses the store refused with ShortOfCash, which is the outcome the big expenses are sized
    // to provoke.
    qint64 refusedCash = 0;
    qint64 refusedDuplicate = 0; // paid or deleted by another client meanwhile
    // Refusals that are neither cash nor duplicate, such as an income the store did not record or
    // a category that is gone.
    qint64 refusedOther = 0;
    // Store errors without a lost connection, including std::exception, which is counted under
    // code -1.
    qint64 errors = 0;
    // Operations whose connection dropped while a write or delete was in flight, each counted
    // once.
    qint64 unknown = 0;
    qint64 unknownDeletes = 0; // of `unknown`
    qint64 reconnects = 0;
    qint64 reconnectFailures = 0;
    // Native error code to count; ordered by code, which sets the order the report prints them in.
    QMap<int, qint64> errorCodes;
    QMap<int, QString> errorTexts; // the first text of each code
    QString firstNode;
    QString lastNode;
    QString lastError;

    // Sums every counter and merges the error maps; the node and last-error fields are not merged,
    // since main prints them per client.
    void add(const Stats &o)
    {
        for (int i = 0; i < OpCount; ++i) {
            done[i] += o.done[i];
            tried[i] += o.tried[i];
        }
        refusedCash += o.refusedCash;
        refusedDuplicate += o.refusedDuplicate;
        refusedOther += o.refusedOther;
        errors += o.errors;
        unknown += o.unknown;
        unknownDeletes += o.unknownDeletes;
        reconnects += o.reconnects;
        reconnectFailures += o.reconnectFailures;
        for (auto it = o.errorCodes.begin(); it != o.errorCodes.end(); ++it)
            errorCodes[it.key()] += it.value();
        // Keeps the text already held, so the reported text for a code is the first one in client
        // order.
        for (auto it = o.errorTexts.begin(); it != o.errorTexts.end(); ++it)
            if (!errorTexts.contains(it.key()))
                errorTexts.insert(it.key(), it.value());
    }
};

// The configured server, or every node as one `host` list starting at node `first`.
DbSettings settingsFor(const DbSettings &base, const QList<Node> &nodes, int first)
{
    // With no --nodes the first node has an empty host and only the timeout changes; otherwise all
    // nodes go into one host list starting at `first`, e.g. nodes A, B, C with first 1 give "B:p,
    // C:p, A:p".
    DbSettings s = base;
    if (!nodes.first().host.isEmpty()) {
        QStringList hosts;
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            const Node &node = nodes[(first + i) % nodes.size()];
            hosts << QStringLiteral("%1:%2").arg(node.host).arg(node.port);
        }
        s.host = hosts.join(QStringLiteral(", "));
        // Cleared so the connection uses the host list and not a local socket.
        s.socket.clear();
    }
    // Short so that a node that is down is passed over quickly, both when opening and when moving
    // on to the next node in the list.
    s.connectTimeoutSeconds = 3;
    return s;
}

// One per thread and never shared: it owns its connection, its random generator and its pending
// action, and reaches the shared Registry only through its locked methods.
class Client {
public:
    // The starting node is index modulo the node count, so with 3 nodes client 4 begins at node 1;
    // seeding with random_device plus the index keeps clients from drawing identical sequences.
    Client(int index, const Options &options, const DbSettings &settings, const Building &building, Registry &registry,
           const QString &tag, QDeadlineTimer end)
        : m_index(index), m_options(options), m_building(building), m_registry(registry),
          m_tag(tag), m_end(end), m_door(settingsFor(settings, options.nodes, index % int(options.nodes.size()))), m_rng(std::random_device{}() + unsigned(index)),
          m_db(QStringLiteral("soak-%1").arg(index))
    {
    }

    // If the first connect gives up, it returns at once with reconnectFailures set to 1 and no
    // operations, which later makes the run fail.
    Stats run()
    {
        if (!connect(false))
            return m_stats;
        m_stats.firstNode = m_db.node();
        // With the current weights the total is 100, so each weight is a percentage.
        int total = 0;
        for (int w : kWeights)
            total += w;
        while (!m_end.hasExpired()) {
            // Walks the weights down from a uniform draw: 30 minus 8 leaves 22, minus 18 leaves 4,
            // and 4 is below Income's 14, so op 2, Income, runs.
            int pick = std::uniform_int_distribution<int>(0, total - 1)(m_rng);
            int op = 0;
            while (pick >= kWeights[op])
                pick -= kWeights[op++];
            once(Op(op));
        }
        m_stats.lastNode = m_db.node();
        return m_stats;
    }

private:
    QSqlDatabase db() const { return m_db.handle(); }
    // The tag differs per run, the index per client and the sequence per call, so no two actions
    // share a marker; verify's pattern "sk<tag>-" selects exactly this run's rows.
    QString nextMarker() { return QStringLiteral("sk%1-%2-%3").arg(m_tag).arg(m_index).arg(++m_seq); }
    Money randomAmount(int minLira, int maxLira)
    {
        // Amounts are drawn in kuruş, inclusive of both ends: 100 to 1000 lira is 10000 to 100000
        // kuruş.
        return Money::fromKurus(std::uniform_int_distribution<std::int64_t>(minLira * 100LL, maxLira * 100LL)(m_rng));
    }
    template <typename T>
    const T &any(const QList<T> &list)
    {
        // Requires a non-empty list; readBuilding dies before any client starts if any list used
        // here is empty.
        return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(m_rng)];
    }

    // Opens the connection (the node is the program's choice), trying again for a bounded time.
    bool connect(bool again)
    {
        // Keeps trying for up to reconnectSeconds, sleeping 250 ms between tries; because of this
        // a single call can run past the run's deadline.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < qint64(m_options.reconnectSeconds) * 1000) {
            if (open()) {
                try {
                    // A read on the building's row proves the session can actually query; its
                    // result is ignored and any DbError just leads to another try.
                    sqlScalar(db(), QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"), kApart,
                              m_building.id);
                    // Only a successful reconnect is counted; the first connection at start is
                    // not.
                    if (again)
                        ++m_stats.reconnects;
                    return true;
                } catch (const DbError &e) {
                    m_stats.lastError = e.text();
                }
            }
            QThread::msleep(250);
        }
        // Every connect that runs out of time counts as a failure, and any failure makes the final
        // verdict not clean.
        ++m_stats.reconnectFailures;
        std::fprintf(stderr, "%s: istemci %d bağlanamadı: %s\n", kProgram, m_index, qUtf8Printable(m_stats.lastError));
        return false;
    }

    // As the program does: the first time the whole sign-in on the sign-in account, later
    // the identity's connection opened again (with a new password when another client's
    // sign-in replaced it). False with the reason in lastError.
    bool open()
    {
        // Picks one of three paths: the configured account itself when no password is set, a full
        // sign-in the first time, or a reopen with the stored identity after that.
        const DbSettings &door = m_door;
        bool ok = false;
        if (m_options.password.isEmpty()) {
            ok = m_db.open(door);
            if (!ok)
                m_stats.lastError = m_db.lastError();
        } else if (!m_identity.isSet()) {
            // A separate, temporary connection for the sign-in itself; it is destroyed when open()
            // returns, while m_db is left holding the signed-in session.
            Database doorDb(QStringLiteral("soak-door-%1").arg(m_index));
            if (!doorDb.open(door)) {
                m_stats.lastError = doorDb.lastError();
                return false;
            }
            try {
                const SignIn::Result r = SignIn::run(doorDb, door, m_db, m_building.email, m_options.password,
                                                     QStringLiteral("soak-%1").arg(m_index), QStringLiteral("127.0.0.1"),
                                                     QStringLiteral("soak"));
                // Any status other than SignedIn is reported with its number in lastError, and
                // connect will retry until its time runs out.
                if (r.status != SignInRoutines::ServerSignIn::Status::SignedIn) {
                    m_stats.lastError = QStringLiteral("giriş reddedildi (%1)").arg(int(r.status));
                } else {
                    ok = true;
                    // Stored so later reconnects go through SignIn::reopen instead of signing in
                    // again.
                    m_identity = r.identity;
                }
            } catch (const DbError &e) {
                m_stats.lastError = e.text();
            }
        } else {
            try {
                SignIn::reopen(m_db, door, m_identity);
                ok = true;
            } catch (const DbError &e) {
                m_stats.lastError = e.text();
            }
        }
        return ok;
    }

    // Runs one operation and registers what became of it; a DbError from a lost connection is
    // absorbed here by reconnecting, so a client keeps going until the deadline.
    void once(Op op)
    {
        ++m_stats.tried[op];
        // Cleared first, so an action left pending by an earlier operation is never registered a
        // second time.
        m_pending.reset();
        m_pendingDelete.reset();
        try {
            switch (op) {
            case Charge: charge(); break;
            case Payment: payment(); break;
            case Income: income(); break;
            case Expense: expense(false); break;
            case BigExpense: expense(true); break;
            case Invoice: invoice(); break;
            case InvoicePayment: payInvoice(); break;
            case Delete: deleteMovement(); break;
            case OpCount: break;
            }
        } catch (const DbError &e) {
            // Either the native code says the connection was lost or the handle is no longer open;
            // in both cases the write may or may not have been committed.
            const bool lost = Database::isConnectionLost(e.nativeCode()) || !db().isOpen();
            if (m_pending) {
                // Lost means Unknown, since it may have committed; an error with the connection
                // intact means the write did not happen.
                m_pending->fate = lost ? Fate::Unknown : Fate::NotDone;
                m_registry.add(*m_pending);
            }
            // Set only while the DeletionStore call runs; an error with the connection intact
            // leaves the movement's state as it was.
            if (m_pendingDelete && lost) {
                m_registry.deleted(*m_pendingDelete, false);
                ++m_stats.unknownDeletes;
            }
            // Counts one unknown per operation even when both a write and a delete were pending,
            // then reconnects until one connect succeeds or the deadline passes; each connect is
            // itself bounded by reconnectSeconds.
            if (lost) {
                if (m_pending || m_pendingDelete)
                    ++m_stats.unknown;
                // Back to work, unless the run ends first.
                while (!m_end.hasExpired() && !connect(true))
                    ;
            } else {
                // Counted per code, keeping the first text together with the name of the operation
                // that produced it.
                ++m_stats.errors;
                ++m_stats.errorCodes[e.nativeCode()];
                if (!m_stats.errorTexts.contains(e.nativeCode()))
                    m_stats.errorTexts.insert(e.nativeCode(), QStringLiteral("%1 (%2)").arg(e.text(), QString::fromUtf8(kOpNames[op])));
                m_stats.lastError = e.text();
            }
        } catch (const std::exception &e) {
            ++m_stats.errors;
            ++m_stats.errorCodes[-1];
            m_stats.lastError = QString::fromUtf8(e.what());
            if (m_pending) {
                m_pending->fate = Fate::NotDone;
                m_registry.add(*m_pending);
            }
        }
    }

    // Starts a fresh action with a new marker; the reference stays valid until acknowledge,
    // refused or the next reset of m_pending.
    Action &pending(Op op, Money amount)
    {
        m_pending = Action{};
        m_pending->marker = nextMarker();
        m_pending->op = op;
        m_pending->amount = amount;
        return *m_pending;
    }
    // Registers the action as Acked, which makes its ids available for deletion and its invoice
    // for payment, then clears it so once() cannot register it again.
    void acknowledge(Op op)
    {
        m_pending->fate = Fate::Acked;
        m_registry.add(*m_pending);
        m_pending.reset();
        ++m_stats.done[op];
    }
    // Registers a refusal as NotDone and counts it under the reason the caller passes in.
    void refused(qint64 &reason)
    {
        m_pending->fate = Fate::NotDone;
        m_registry.add(*m_pending);
        m_pending.reset();
        ++reason;
    }

    // Dues to a few flats, as the charge screen posts its basket.
    void charge()
    {
        // Draws 1 to 5 flats with repeats allowed; expectedRows counts distinct flats, e.g. flats
        // 3, 7, 3 expect 2 rows.
        QList<ChargeStore::Flat> flats;
        const int n = std::uniform_int_distribution<int>(1, 5)(m_rng);
        for (int i = 0; i < n; ++i)
            flats << any(m_building.flats);
        std::set<int> distinct;
        for (const auto &f : flats)
            distinct.insert(f.flatId);
        ChargeStore::Charge c;
        c.target = ChargeRules::Target::Residents;
        c.amount = randomAmount(100, 1000);
        Action &a = pending(Charge, c.amount);
        a.expectedRows = int(distinct.size());
        c.description = a.marker;
        c.date = QDate::currentDate();
        c.due = c.date.addDays(10);
        c.period = ChargeRules::periodText(c.date);
        c.category = 1;
        c.userId = m_building.userId;
        const ChargeStore::Posted posted = ChargeStore::post(db(), m_building.id, flats, c);
        // Takes the posted rows' ids as consecutive, starting at firstMovementId.
        for (int i = 0; i < posted.rows; ++i)
            m_pending->ids << posted.firstMovementId + i;
        acknowledge(Charge);
    }

    void payment()
    {
        const IncomeStore::Account &account = any(m_building.accounts);
        IncomeStore::Payment p;
        p.apartId = m_building.id;
        p.memberId = account.memberId;
        p.flatId = account.flatId;
        p.amount = randomAmount(50, 2000);
        // The marker becomes the payment's description, which is the column verify searches.
        p.description = pending(Payment, p.amount).marker;
        p.date = QDate::currentDate();
        p.period = ChargeRules::periodText(p.date);
        p.userId = m_building.userId;
        m_pending->ids << IncomeStore::recordPayment(db(), p);
        acknowledge(Payment);
    }

    void income()
    {
        const auto &item = any(m_building.incomeItems);
        IncomeStore::Income in;
        in.apartId = m_building.id;
        in.category = item.first;
        in.amount = randomAmount(100, 3000);
        in.description = pending(Income, in.amount).marker;
        in.date = QDate::currentDate();
        in.userId = m_building.userId;
        // The item's code is kept on the action, and a deletion later passes it back as the
        // movement's detail.
        m_pending->detail = item.second;
        const std::optional<int> id = IncomeStore::recordIncome(db(), in);
        // A store that returns no id did not record the income, so the action is registered as
        // NotDone.
        if (!id) {
            refused(m_stats.refusedOther);
            return;
        }
        m_pending->ids << *id;
        acknowledge(Income);
    }

    // A big one takes 60 % of the cash the screen would show: two of them at once cannot both
    // pass.
    void expense(bool big)
    {
        const auto &item = any(m_building.expenseItems);
        ExpenseStore::Expense e;
        e.apartId = m_building.id;
        e.userId = m_building.userId;
        e.categoryCode = item.second;
        if (big) {
            // Cash is read outside the store's own recording call, so two clients can read the
            // same figure and each ask for 60 % of it.
            const Money cash = ExpenseStore::cash(db(), m_building.id);
            // Integer kuruş arithmetic: 1,234.55 lira is 123455 kuruş, times 6 over 10 gives
            // 74073; with no positive cash a fixed 100 lira is asked instead.
            e.amount = cash > Money() ? Money::fromKurus(cash.kurus() * 6 / 10) : Money::fromLira(100);
            // Cash of a single kuruş gives 0 after the division, so the amount is raised to 1
            // kuruş and is never zero.
            if (e.amount == Money())
                e.amount = Money::fromKurus(1);
        } else {
            e.amount = randomAmount(10, 400);
        }
        const Op op = big ? BigExpense : Expense;
        e.description = pending(op, e.amount).marker;
        e.date = QDate::currentDate();
        m_pending->detail = item.second;
        recordExpense(op, e);
    }

    void recordExpense(Op op, const ExpenseStore::Expense &e)
    {
        // Maps each store outcome to an acknowledgement or to one refusal counter; an invoice that
        // is gone counts as a duplicate, since another client paid or removed it first.
        const ExpenseStore::Result r = ExpenseStore::record(db(), e);
        switch (r.outcome) {
        case ExpenseStore::Outcome::Recorded:
            m_pending->ids << r.movementId;
            acknowledge(op);
            return;
        case ExpenseStore::Outcome::ShortOfCash:
            refused(m_stats.refusedCash);
            return;
        case ExpenseStore::Outcome::InvoiceGone:
            refused(m_stats.refusedDuplicate);
            return;
        case ExpenseStore::Outcome::CategoryGone:
            refused(m_stats.refusedOther);
            return;
        }
    }

    // An invoice, shared out by area or equally when its kind is shared to the members, as the
    // invoice screen saves it with the shares shown in its preview.
    void invoice()
    {
        const InvoiceStore::Installation &inst = any(m_building.installations);
        InvoiceStore::NewInvoice in;
        in.apartId = m_building.id;
        in.installation = inst.number;
        in.kind = inst.kind;
        in.date = QDate::currentDate();
        in.due = in.date.addDays(10);
        in.amount = randomAmount(200, 5000);
        in.userId = m_building.userId;

        // A debt kind of 0 means no member debts; otherwise debts are posted about two times in
        // three, split by area or equally with even odds.
        const int debtKind = ShareRules::debtKind(inst.kind);
        QList<ShareStore::Debt> debts;
        if (debtKind != 0 && std::uniform_int_distribution<int>(0, 2)(m_rng) != 0) {
            const bool byArea = std::uniform_int_distribution<int>(0, 1)(m_rng) == 0;
            const auto rows = ShareStore::areaRows(db(), m_building.id, inst.location);
            for (const ShareStore::AreaRow &r : rows) {
                // A missing area share becomes a zero debt that is still posted, so a.shares
                // equals the number of area rows either way.
                const std::optional<Money> share = byArea ? ShareRules::areaShare(in.amount, r.flat, inst.location != 0)
                                                          : ShareRules::equalShare(in.amount, rows.size());
                debts.append({r.member.memberId, r.member.flatId, share.value_or(Money())});
            }
        }
        Action &a = pending(Invoice, in.amount);
        in.serial = a.marker;
        // The invoice writes no movement under its marker; its member debts are checked
        // separately, by count, against a.shares.
        a.expectedRows = 0;
        a.shares = int(debts.size());
        ShareStore::Posting p;
        p.apartId = m_building.id;
        p.debtKind = debtKind;
        // Debts carry "Fatura No: " before the marker, so verify's marker pattern does not match
        // them, and the separate count by invoice id does.
        p.description = QStringLiteral("Fatura No: ") + in.serial;
        p.date = in.date;
        p.due = in.date.addDays(15);
        p.period = ChargeRules::periodText(in.date);
        p.userId = m_building.userId;
        // The callback gets the save's transaction and the new invoice id, so the debts are posted
        // in that same transaction under the id just given.
        m_pending->invoiceId = InvoiceStore::save(db(), in, [&](Transaction &tx, int invoiceId) {
            if (debts.isEmpty())
                return;
            ShareStore::Posting mine = p;
            mine.invoiceId = invoiceId;
            ShareStore::postDebts(tx, mine, debts);
        });
        acknowledge(Invoice);
    }

    void payInvoice()
    {
        // With no invoice acknowledged yet, an invoice is entered instead and the attempt is
        // counted under Invoice rather than InvoicePayment.
        const auto chosen = m_registry.pickInvoice(m_rng);
        if (!chosen) {
            --m_stats.tried[InvoicePayment];
            ++m_stats.tried[Invoice];
            return invoice();
        }
        ExpenseStore::Expense e;
        e.apartId = m_building.id;
        e.userId = m_building.userId;
        e.invoiceId = chosen->first;
        // Pays the full total; when another client has already paid that invoice, the store's
        // refusal is counted as a duplicate.
        e.amount = chosen->second;
        e.description = pending(InvoicePayment, e.amount).marker;
        e.date = QDate::currentDate();
        m_pending->invoiceId = chosen->first;
        recordExpense(InvoicePayment, e);
    }

    void deleteMovement()
    {
        // Before any acknowledged movement exists, a payment is made instead, and the attempt is
        // counted as a payment.
        const std::optional<Movement> m = m_registry.pickMovement(m_rng);
        if (!m) {
            --m_stats.tried[Delete];
            ++m_stats.tried[Payment];
            return payment();
        }
        const DeletionStamp stamp{.apartId = m_building.id,
                                  .userId = m_building.userId,
                                  .pcName = QStringLiteral("soak-%1").arg(m_index),
                                  .reason = QStringLiteral("soak")};
        DeletionStore store(db());
        // Marks the delete as in flight for once(), which registers an unknown delete if the
        // connection drops inside the store call.
        m_pendingDelete = m->id;
        const DeletionStore::Result r = m->member ? store.memberMovement(stamp, m->id, m->kind, m->detail)
                                                  : store.buildingMovement(stamp, m->id, m->kind, m->detail);
        m_pendingDelete.reset();
        // Gone means another client deleted the movement first, which is expected since clients
        // pick from the same recent window.
        if (r.done()) {
            m_registry.deleted(m->id, true);
            ++m_stats.done[Delete];
        } else if (r.outcome == DeletionStore::Outcome::Gone) {
            ++m_stats.refusedDuplicate;
        } else {
            ++m_stats.refusedOther;
        }
    }

    // The references point at objects in main that outlive every client, because main joins all
    // the threads before it returns.
    const int m_index;
    const Options &m_options;
    const Building &m_building;
    Registry &m_registry;
    const QString m_tag;
    const QDeadlineTimer m_end;
    // Fixed for the client's whole life; reconnects reuse it, so the node order stays that of the
    // client's own list.
    const DbSettings m_door; // the sign-in account's, with this client's list of nodes
    std::mt19937 m_rng;
    Database m_db;
    // Empty until the first successful sign-in, and unused when no password is set.
    BuildingIdentity m_identity;
    Stats m_stats;
    int m_seq = 0;
    // The action whose store call is under way, so once() can register it with the right fate if
    // the call throws.
    std::optional<Action> m_pending;
    std::optional<int> m_pendingDelete;
};

// ---- Setup and the final check ----

Building readBuilding(const QSqlDatabase &db, int wanted)
{
    // Run once on the operator's connection before any client starts; every client then reads the
    // result without locking, since it is never written again.
    Building b;
    b.id = wanted != 0 ? wanted
                       : sqlScalar(db, QStringLiteral("SELECT COALESCE(MIN(T_ID), 0) FROM A_PELKORAN_TANIM WHERE T_ID > 0")).toInt();
    if (b.id == 0)
        bench::die(kProgram, QStringLiteral("Veritabanında bina yok."));
    b.userId = sqlScalar(db, QStringLiteral("SELECT COALESCE(MIN(T_USERID), 0) FROM A_KULLANICILAR WHERE T_APART_ID = :APARTID"),
                         kApart, b.id)
                   .toInt();
    // The sign-in address handed to SignIn::run for every client.
    b.email = sqlScalar(db, QStringLiteral("SELECT T_KULLANICIKODU FROM A_KULLANICILAR WHERE T_USERID = :USERID"),
                        QStringLiteral("USERID"), b.userId)
                  .toString();
    for (const ChargeStore::Flat &f : ChargeStore::flatsOutsideBasket(db, b.id))
        if (f.residentId != 0)
            b.flats << f;
    b.accounts = IncomeStore::accounts(db, b.id, true, QString());
    // Only the building's active items, ordered by code; Gelir rows become income items and every
    // other row an expense item.
    SqlQuery items(db, QStringLiteral("SELECT T_KODADI, T_KOD, T_EKRAN FROM A_GENELKOD WHERE T_APARTID = :APARTID AND T_AKTIF = 1"
                                      " AND T_EKRAN IN ('Gelir', 'Gider') ORDER BY T_KOD"));
    items.bind(kApart, b.id).exec();
    while (items.next()) {
        const QPair<QString, int> item{items.text(QStringLiteral("T_KODADI")), items.toInt(QStringLiteral("T_KOD"))};
        (items.text(QStringLiteral("T_EKRAN")) == QLatin1String("Gelir") ? b.incomeItems : b.expenseItems) << item;
    }
    for (int kind = 1; kind <= 4; ++kind)
        b.installations += InvoiceStore::activeInstallations(db, b.id, kind);
    // Dies if any list is empty, because the clients draw from each of these lists without
    // checking.
    if (b.flats.isEmpty() || b.accounts.isEmpty() || b.incomeItems.isEmpty() || b.expenseItems.isEmpty()
        || b.installations.isEmpty())
        bench::die(kProgram, QStringLiteral("Bina %1 soak için eksik: oturanı olan daire, hesap, gelir/gider kalemi ya da tesisat yok.")
                                 .arg(b.id));
    return b;
}

// The counters count every finding, but only the first 30 lines are kept for printing.
struct Findings {
    QStringList lines;
    qint64 lost = 0;
    qint64 duplicates = 0;
    qint64 unknownWritten = 0;
    qint64 unknownNotWritten = 0;
    void add(qint64 &counter, const QString &line)
    {
        ++counter;
        if (lines.size() < 30)
            lines << line;
    }
};

// Rows carrying the run's markers: marker -> movement ids (ids may repeat: that is a finding).
using Marked = QHash<QString, QList<int>>;
// Table and column names are pasted into the SQL, so only the fixed names passed from verify go
// here; the building and pattern are bound as values.
Marked marked(const QSqlDatabase &db, const QString &table, const QString &idColumn, const QString &textColumn, int building,
              const QString &pattern)
{
    Marked out;
    SqlQuery q(db, QStringLiteral("SELECT %1 AS ID, %2 AS MARKER FROM %3 WHERE T_APARTID = :APARTID AND %2 LIKE :DESEN")
                       .arg(idColumn, textColumn, table));
    q.bind(kApart, building).bind(QStringLiteral("DESEN"), pattern).exec();
    while (q.next())
        out[q.text(QStringLiteral("MARKER"))] << q.toInt(QStringLiteral("ID"));
    return out;
}

Findings verify(const QSqlDatabase &db, const Registry &registry, int building, const QString &tag)
{
    Findings f;
    // Anchored at the start, so it matches only this run's markers and not the "Fatura No: " texts
    // of invoice debts.
    const QString pattern = QStringLiteral("sk%1-%%").arg(tag);
    const Marked memberRows = marked(db, QStringLiteral("A_UYE_HAREKET"), QStringLiteral("T_HAREKETID"), QStringLiteral("T_ACIKLAMA"),
                                     building, pattern);
    const Marked memberLog = marked(db, QStringLiteral("A_UYE_HAREKET_LOG"), QStringLiteral("T_HAREKETID"),
                                    QStringLiteral("T_ACIKLAMA"), building, pattern);
    const Marked buildingRows = marked(db, QStringLiteral("A_APART_HAREKET"), QStringLiteral("T_HAREKETID"),
                                       QStringLiteral("T_ACIKLAMA"), building, pattern);
    const Marked buildingLog = marked(db, QStringLiteral("A_APART_HAREKET_LOG"), QStringLiteral("T_HAREKETID"),
                                      QStringLiteral("T_ACIKLAMA"), building, pattern);
    const Marked invoices = marked(db, QStringLiteral("A_FATURA"), QStringLiteral("T_ID"), QStringLiteral("T_FATURA_NO"), building,
                                   pattern);
    // Invoice id to the number of member rows with T_TUR 0 whose description is "Fatura No: " plus
    // this run's marker, i.e. the debts posted with each invoice.
    QHash<int, int> shares;
    SqlQuery s(db, QStringLiteral("SELECT T_TUR_DETAY_SIRA AS F, COUNT(*) AS N FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
                                  " AND T_TUR = 0 AND T_ACIKLAMA LIKE :DESEN GROUP BY T_TUR_DETAY_SIRA"));
    s.bind(kApart, building).bind(QStringLiteral("DESEN"), QStringLiteral("Fatura No: ") + pattern).exec();
    while (s.next())
        shares[s.toInt(QStringLiteral("F"))] = s.toInt(QStringLiteral("N"));

    for (const Action &a : registry.actions()) {
        // An invoice must exist once; an acknowledged one must carry the id the save returned; a
        // NotDone one must not exist; and a written one, whatever its fate, must have exactly the
        // debts posted with it.
        if (a.op == Invoice) {
            const QList<int> rows = invoices.value(a.marker);
            const bool written = !rows.isEmpty();
            if (rows.size() > 1)
                f.add(f.duplicates, QStringLiteral("%1: fatura %2 kez").arg(a.marker).arg(rows.size()));
            if (a.fate == Fate::Acked && (!written || rows.first() != a.invoiceId))
                f.add(f.lost, QStringLiteral("%1: onaylanan fatura %2 yok").arg(a.marker).arg(a.invoiceId));
            if (a.fate == Fate::NotDone && written)
                f.add(f.duplicates, QStringLiteral("%1: yazılmadığı söylenen fatura var").arg(a.marker));
            if (a.fate == Fate::Unknown)
                ++(written ? f.unknownWritten : f.unknownNotWritten);
            if (written && shares.value(rows.first()) != a.shares)
                f.add(f.lost, QStringLiteral("%1: %2 pay bekleniyordu, %3 var").arg(a.marker).arg(a.shares).arg(shares.value(rows.first())));
            continue;
        }
        // Charges and payments live in the member tables and their deletion log; every other
        // operation lives in the building tables.
        const bool member = a.op == Charge || a.op == Payment;
        const QList<int> live = (member ? memberRows : buildingRows).value(a.marker);
        const QList<int> logged = (member ? memberLog : buildingLog).value(a.marker);
        // A NotDone action must have no row anywhere; an Unknown one must have either none or
        // exactly expectedRows rows with distinct live ids, e.g. a two-flat charge with 1 or 3
        // rows is a finding.
        if (a.fate != Fate::Acked) {
            const qsizetype n = live.size() + logged.size();
            const std::set<int> distinct(live.begin(), live.end());
            if (a.fate == Fate::NotDone && n > 0)
                f.add(f.duplicates, QStringLiteral("%1: yazılmadığı söylenen işlemin %2 satırı var").arg(a.marker).arg(n));
            else if (n != 0 && (n != a.expectedRows || qsizetype(distinct.size()) != live.size()))
                f.add(f.duplicates, QStringLiteral("%1: sonucu bilinmeyen işlemin %2 satırı var (%3 beklenir)").arg(a.marker).arg(n).arg(a.expectedRows));
            if (a.fate == Fate::Unknown)
                ++(n > 0 ? f.unknownWritten : f.unknownNotWritten);
            continue;
        }
        // Any row under an acknowledged marker whose id the store did not return is an extra
        // write.
        for (int id : live)
            if (!a.ids.contains(id))
                f.add(f.duplicates, QStringLiteral("%1: fazladan hareket %2").arg(a.marker).arg(id));
        for (int id : logged)
            if (!a.ids.contains(id))
                f.add(f.duplicates, QStringLiteral("%1: kayıt defterinde fazladan hareket %2").arg(a.marker).arg(id));
        // Each returned id must appear exactly once: Live in the books only, Deleted in the log
        // only, DeleteUnknown in either one.
        for (int id : a.ids) {
            const qsizetype inBooks = live.count(id);
            const qsizetype inLog = logged.count(id);
            const Movement::State state = registry.movement(id).state;
            const bool ok = state == Movement::Live      ? inBooks == 1 && inLog == 0
                            : state == Movement::Deleted ? inBooks == 0 && inLog == 1
                                                         : inBooks + inLog == 1;
            if (ok)
                continue;
            // More than one appearance is counted as a duplicate; otherwise the movement is
            // missing or in the wrong place, and is counted as lost.
            if (inBooks + inLog > 1)
                f.add(f.duplicates, QStringLiteral("%1: hareket %2 defterde %3, silinenlerde %4 kez").arg(a.marker).arg(id).arg(inBooks).arg(inLog));
            else
                f.add(f.lost, QStringLiteral("%1: hareket %2 (durum %3) defterde %4, silinenlerde %5 kez")
                                  .arg(a.marker).arg(id).arg(int(state)).arg(inBooks).arg(inLog));
        }
    }

    // Movement ids are the building's own: never two rows under one, in the books or the log.
    SqlQuery twice(db, QStringLiteral(
        "SELECT T_HAREKETID AS ID, COUNT(*) AS N FROM (SELECT T_HAREKETID FROM A_UYE_HAREKET WHERE T_APARTID = :APARTID"
        " UNION ALL SELECT T_HAREKETID FROM A_APART_HAREKET WHERE T_APARTID = :APARTID) X GROUP BY T_HAREKETID HAVING COUNT(*) > 1"
        " UNION ALL SELECT T_HAREKETID, COUNT(*) FROM (SELECT T_HAREKETID FROM A_UYE_HAREKET_LOG WHERE T_APARTID = :APARTID"
        " UNION ALL SELECT T_HAREKETID FROM A_APART_HAREKET_LOG WHERE T_APARTID = :APARTID) Y GROUP BY T_HAREKETID HAVING COUNT(*) > 1"));
    // Covers every movement of the building, not only this run's, and checks the books and the log
    // each on their own.
    twice.bind(kApart, building).exec();
    while (twice.next())
        f.add(f.duplicates, QStringLiteral("hareket no %1 %2 kez").arg(twice.toInt(QStringLiteral("ID"))).arg(twice.toInt(QStringLiteral("N"))));
    // Counts invoice ids that occur more than once, taken over the whole table.
    const int invoiceTwice = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT T_ID FROM A_FATURA GROUP BY T_ID HAVING COUNT(*) > 1) X")).toInt();
    if (invoiceTwice > 0)
        f.add(f.duplicates, QStringLiteral("%1 fatura numarası birden çok kez").arg(invoiceTwice));
    return f;
}

// The operator's connection from PELKORAN_SOAK_ADMIN_SOCKET (or _HOST and _PORT), _USER and
// _PASSWORD, on the configured database; the configured connection itself without _USER.
DbSettings adminSettings(const DbSettings &configured)
{
    // Without PELKORAN_SOAK_ADMIN_USER the configured connection is used unchanged; with it, the
    // socket is always replaced, so an unset socket means host and port are used.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const auto value = [&](const char *name) { return env.value(QStringLiteral("PELKORAN_SOAK_ADMIN_") + QLatin1String(name)); };
    if (value("USER").isEmpty())
        return configured;
    DbSettings s = configured;
    s.user = value("USER");
    s.password = value("PASSWORD");
    s.socket = value("SOCKET");
    if (!value("HOST").isEmpty())
        s.host = value("HOST");
    if (!value("PORT").isEmpty())
        s.port = value("PORT").toInt();
    return s;
}

// The socket when one is set, otherwise host:port; used in the final line to show where the check
// read from.
QString describe(const DbSettings &s)
{
    return s.socket.isEmpty() ? QStringLiteral("%1:%2").arg(s.host).arg(s.port) : s.socket;
}

// Unknown arguments, and --check-books or --nodes with nothing after them, print the usage text
// and exit with 2.
Options parse(const QStringList &args, const DbSettings &configured)
{
    Options o;
    o.admin = adminSettings(configured);
    o.password = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PELKORAN_SOAK_PASSWORD"));
    // Takes the next argument as an integer no smaller than `minimum`, and dies when it is
    // missing, is not a number or is too small.
    auto number = [&](int &i, int minimum) {
        bool ok = false;
        const int v = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
        if (!ok || v < minimum)
            bench::die(kProgram, QStringLiteral("%1 için bir sayı gerekiyor.").arg(args[i - 1]));
        return v;
    };
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        // Every numeric option requires at least 1.
        if (a == QLatin1String("--clients"))
            o.clients = number(i, 1);
        else if (a == QLatin1String("--seconds"))
            o.seconds = number(i, 1);
        else if (a == QLatin1String("--building"))
            o.building = number(i, 1);
        else if (a == QLatin1String("--reconnect-seconds"))
            o.reconnectSeconds = number(i, 1);
        else if (a == QLatin1String("--check-books") && i + 1 < args.size())
            o.checker = args[++i];
        else if (a == QLatin1String("--no-check-books"))
            o.runChecker = false;
        else if (a == QLatin1String("--nodes") && i + 1 < args.size()) {
            // Splits on commas and skips empty parts, then cuts at the last colon, so
            // "db1:3306,db2:3306" gives two nodes; a part with no host, or a port that is not
            // positive, ends the program.
            for (const QString &part : args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const qsizetype colon = part.lastIndexOf(QLatin1Char(':'));
                bool ok = false;
                const int port = colon > 0 ? part.mid(colon + 1).toInt(&ok) : 0;
                if (!ok || port <= 0)
                    bench::die(kProgram, QStringLiteral("Sunucu host:port biçiminde olmalı: %1").arg(part));
                o.nodes << Node{part.left(colon), port};
            }
        } else {
            std::fprintf(stderr,
                         "Kullanım: %s [--clients N] [--seconds S] [--nodes host:port,...] [--building ID]\n"
                         "          [--reconnect-seconds S] [--check-books YOL | --no-check-books]\n"
                         "Bağlantı bilgisi PELKORAN_DB_* değişkenlerinden (scripts/check-books gibi); kurulum ve\n"
                         "denetim PELKORAN_SOAK_ADMIN_* ile, istemciler PELKORAN_SOAK_PASSWORD ile giriş yaparak.\n",
                         kProgram);
            std::exit(2);
        }
    }
    // A single empty Node makes settingsFor keep the configured server for every client.
    if (o.nodes.isEmpty())
        o.nodes << Node{}; // the configured server itself
    return o;
}

// Hands the operator's connection to the checker through the PELKORAN_DB_* variables it reads,
// with the checker's output going straight to this program's output.
int runChecker(const Options &o, int building)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const DbSettings &s = o.admin;
    // Without a socket, any inherited socket variable is removed so that the checker connects to
    // the host and port given here.
    if (s.socket.isEmpty()) {
        env.remove(QStringLiteral("PELKORAN_DB_SOCKET"));
        env.insert(QStringLiteral("PELKORAN_DB_HOST"), s.host);
        env.insert(QStringLiteral("PELKORAN_DB_PORT"), QString::number(s.port));
    } else {
        env.insert(QStringLiteral("PELKORAN_DB_SOCKET"), s.socket);
    }
    env.insert(QStringLiteral("PELKORAN_DB_USER"), s.user);
    env.insert(QStringLiteral("PELKORAN_DB_PASSWORD"), s.password);
    env.insert(QStringLiteral("PELKORAN_DB_NAME"), s.database);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(o.checker, {QStringLiteral("--building"), QString::number(building)});
    // Waits at most 300000 ms (five minutes); a checker that cannot start, overruns or crashes is
    // reported as 2.
    if (!p.waitForStarted() || !p.waitForFinished(300000))
        return 2;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 2;
}

} // namespace

// Reads the building once, runs all clients until the shared deadline, prints the figures, then
// checks the books; exits with 0 when clean, 1 when not, and 2 on bad usage.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString error;
    const AppConfig config = AppConfig::load(&error);
    if (!error.isEmpty())
        bench::die(kProgram, error);
    const Options options = parse(app.arguments(), config.db);
    // bounded excludes the upper end, so the tag is always four hex digits, e.g. 0x1a2b gives
    // "1a2b".
    const QString tag = QString::number(QRandomGenerator::global()->bounded(0x1000, 0xffff), 16);

    Building building;
    {
        // Scoped so the setup connection is closed before the clients start.
        Database setup(QStringLiteral("soak-setup"));
        if (!setup.open(options.admin))
            bench::die(kProgram, QStringLiteral("Veritabanına bağlanılamadı: %1").arg(setup.lastError()));
        building = readBuilding(setup.handle(), options.building);
    }
    std::printf("soak: bina %d, %d istemci, %d s, işaret sk%s-, sunucular:", building.id, options.clients, options.seconds,
                qUtf8Printable(tag));
    for (const Node &n : options.nodes)
        std::printf(" %s", qUtf8Printable(n.describe(config.db)));
    std::printf("\n%s\n", options.password.isEmpty()
                              ? "istemciler yapılandırılan hesapla bağlanıyor (giriş yok)"
                              : qUtf8Printable(QStringLiteral("istemciler %1 olarak giriş yapıyor (binanın kimliği)").arg(building.email)));
    std::fflush(stdout);

    Registry registry;
    // The retry counter belongs to the whole process, so only the difference from this value is
    // this run's.
    const qint64 retriesBefore = Transaction::retriesMade();
    // One deadline shared by all clients and started before any thread, so they all stop at the
    // same moment.
    const QDeadlineTimer end(qint64(options.seconds) * 1000);
    QElapsedTimer clock;
    clock.start();
    // One slot per client; each thread writes only its own slot, and main reads them after the
    // join.
    std::vector<Stats> stats(size_t(options.clients));
    std::vector<std::thread> threads;
    for (int i = 0; i < options.clients; ++i)
        threads.emplace_back([&, i] {
            Client c(i, options, config.db, building, registry, tag, end);
            stats[size_t(i)] = c.run();
        });
    for (std::thread &t : threads)
        t.join();
    // Wall time of the whole run, which can exceed --seconds when a client is still in a reconnect
    // at the deadline.
    const double seconds = double(clock.elapsed()) / 1000.0;

    Stats total;
    for (const Stats &s : stats)
        total.add(s);
    qint64 operations = 0;
    std::printf("\nsüre %.1f s\n%-14s %8s %8s\n", seconds, "işlem", "denenen", "yapılan");
    for (int i = 0; i < OpCount; ++i) {
        std::printf("%-14s %8lld %8lld\n", kOpNames[i], total.tried[i], total.done[i]);
        operations += total.done[i];
    }
    // Rate of acknowledged operations over the measured time, not over --seconds.
    std::printf("toplam yapılan %lld (%.1f/s)\n", operations, double(operations) / seconds);
    std::printf("ret: kasa yetersiz %lld, çift (başkası ödedi/sildi) %lld, diğer %lld\n", total.refusedCash,
                total.refusedDuplicate, total.refusedOther);
    std::printf("yeniden deneme (Transaction::run) %lld\n", Transaction::retriesMade() - retriesBefore);
    std::printf("hata %lld", total.errors);
    for (auto it = total.errorCodes.begin(); it != total.errorCodes.end(); ++it)
        std::printf("  [%d]x%lld", it.key(), it.value());
    for (auto it = total.errorTexts.begin(); it != total.errorTexts.end(); ++it)
        std::printf("\n  [%d] %s", it.key(), qUtf8Printable(it.value().left(200)));
    std::printf("\nbağlantı kopup yeniden bağlanma %lld, bağlanamayan %lld, sonucu bilinmeyen %lld (%lld silme)\n",
                total.reconnects, total.reconnectFailures, total.unknown, total.unknownDeletes);
    for (size_t i = 0; i < stats.size(); ++i)
        std::printf("  istemci %zu: %s -> %s, yeniden bağlanma %lld%s%s\n", i, qUtf8Printable(stats[i].firstNode),
                    qUtf8Printable(stats[i].lastNode.isEmpty() ? QStringLiteral("-") : stats[i].lastNode), stats[i].reconnects,
                    stats[i].lastError.isEmpty() ? "" : ", son hata: ", qUtf8Printable(stats[i].lastError.left(120)));

    // The check reads as the operator, once that server answers again.
    Database check(QStringLiteral("soak-check"));
    // Up to 40 tries, 500 ms apart, so a server that is still recovering after the run has roughly
    // 20 seconds plus the open times to answer.
    bool checkOpen = false;
    for (int attempt = 0; attempt < 40 && !checkOpen; ++attempt) {
        checkOpen = check.open(options.admin);
        if (!checkOpen)
            QThread::msleep(500);
    }
    if (!checkOpen)
        bench::die(kProgram, QStringLiteral("Denetim için bağlanılamadı: %1").arg(check.lastError()));
    // On a cluster the reads wait until this node has applied everything committed before.
    QSqlQuery(check.handle()).exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    Findings f;
    try {
        // A read failure during the check ends the program, since without the check no verdict can
        // be given.
        f = verify(check.handle(), registry, building.id, tag);
    } catch (const DbError &e) {
        bench::die(kProgram, QStringLiteral("Denetim okunamadı: %1").arg(e.text()));
    }
    std::printf("sonucu bilinmeyen yazmalardan yazılmış %lld, yazılmamış %lld\n", f.unknownWritten, f.unknownNotWritten);
    std::printf("kayıp %lld, çift %lld (denetim: %s)\n", f.lost, f.duplicates,
                qUtf8Printable(describe(options.admin)));
    for (const QString &line : f.lines)
        std::printf("  %s\n", qUtf8Printable(line));
    // 0 means clean, 1 means findings and anything else that the checker did not run; it stays 0
    // when the checker is skipped.
    int verdict = 0;
    if (options.runChecker) {
        std::fflush(stdout);
        verdict = runChecker(options, building.id);
        std::printf("scripts/check-books: %s (çıkış %d)\n",
                    verdict == 0 ? "temiz" : verdict == 1 ? "BULGU VAR" : "çalışmadı", verdict);
    }
    // Clean only with no lost or duplicate findings, a checker verdict of 0 and no client that
    // gave up reconnecting; unknown outcomes alone do not spoil the result.
    const bool clean = f.lost == 0 && f.duplicates == 0 && verdict == 0 && total.reconnectFailures == 0;
    std::printf("sonuç: %s\n", clean ? "TEMİZ" : "SORUNLU");
    return clean ? 0 : 1;
}
