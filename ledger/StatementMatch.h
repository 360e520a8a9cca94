#pragma once

#include "db/Money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// Which account a statement's incoming payment belongs to, from what its description holds:
// the block and door ("A BLOK D:5", "A-5", "A5", "DAİRE 5"), the resident's or owner's name
// (all of it, or the surname alone), and as a second signal the amount against the account's
// open debt. No widgets, no database.
namespace StatementMatch {

struct Account {
    QString block; // "A" or "A Blok"
    QString door;
    QString name;  // the resident's name, or the owner's for a flat's owner account
    Money balance; // open debt; zero or negative: none
};

struct Match {
    int account = -1;  // index into the accounts; -1: none sure enough
    int confidence = 0; // 0..100 for the chosen account (the best score when none is chosen)
};

// What each signal adds. The best account is taken when it reaches kAccept and leads the
// next one by at least kLead; otherwise the line is left for the manager.
inline constexpr int kFullName = 50;
inline constexpr int kSurname = 25;
inline constexpr int kDoor = 25;
inline constexpr int kBlockAndDoor = 40;
inline constexpr int kAmount = 15;
inline constexpr int kAccept = 40;
inline constexpr int kLead = 10;

// Indexes the accounts once, so a line is scored only against the accounts one of its words
// or door numbers points to. One matcher serves one thread (it keeps its tallies between
// lines).
class Matcher {
public:
    explicit Matcher(const QList<Account> &accounts);
    Match match(const QString &description, Money amount) const;

private:
    struct Indexed {
        QString block;         // folded, without the word BLOK
        QString door;          // folded
        QStringList nameWords; // folded, two letters or more, each once
        QString surname;       // the last of them
        Money balance;
    };
    QList<Indexed> m_accounts;
    // Per account, reset after every line: name words found, surname found, door score.
    mutable std::vector<int> m_words, m_door;
    mutable std::vector<char> m_surname;
    QHash<QString, QList<int>> m_byWord;
    QHash<QString, QList<int>> m_byDoor;
    bool m_oneBlock = true;
};

} // namespace StatementMatch
