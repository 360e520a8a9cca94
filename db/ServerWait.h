#pragma once

#include <QSqlDatabase>

#include <functional>

// Where a call that waits on the server runs. Without a keeper it runs in place (the sender
// service, the tools, the stores' tests); the program installs one that runs it off the
// window's thread, so the window keeps painting and the user can give up on a stalled server.
class ServerWait {
public:
    using Call = std::function<void()>;
    // Runs `call` (which must not throw) and returns when it has ended; may throw DbError
    // instead when the user gave up waiting, after the call has ended.
    using Keeper = std::function<void(const QSqlDatabase &db, const Call &call)>;

    static void setKeeper(Keeper keeper);
    static void run(const QSqlDatabase &db, const Call &call);
    // The same for a call that answers whether it worked.
    static bool answer(const QSqlDatabase &db, const std::function<bool()> &call)
    {
        bool ok = false;
        run(db, [&] { ok = call(); });
        return ok;
    }

    // Makes a call that waits on `db`'s server return at once: the session's socket is shut,
    // so the waiting read fails and the connection counts as lost. Safe from another thread
    // than the one waiting. False when the session has no socket (not open).
    static bool abandon(const QSqlDatabase &db);
};
