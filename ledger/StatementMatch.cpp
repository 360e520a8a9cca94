/*
 * Picks which account a statement line belongs to, and only when one account clearly leads. The
 * constructor folds each account's block, door and name into keys, and indexes the accounts by
 * name word and by door. match folds the description and finds its words and door mentions. It
 * then follows the indexes to the accounts they touch, adds the signal weights and picks the
 * leader. The per-account tallies persist between calls, so match must leave them all at zero.
 */
#include "ledger/StatementMatch.h"

#include "ledger/StatementRules.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Splits at every run of characters other than A–Z and digits, so "D:5/A" gives "D", "5" and "A".
QStringList words(const QString &folded)
{
    static const QRegularExpression split(QStringLiteral("[^A-Z0-9]+"));
    return folded.split(split, Qt::SkipEmptyParts);
}

// "A Blok" folds to "A BLOK" and ends as "A", while "B 2 BLOK" ends as "B2".
QString blockKey(const QString &block)
{
    QString b = StatementRules::fold(block);
    b.remove(QStringLiteral("BLOK"));
    b.remove(QStringLiteral("BLOCK"));
    return b.simplified().remove(u' ');
}

// The doors a description names outright, each with the block written beside it (empty
// when none): "D:5", "DAIRE 5", "NO 5", "KAPI NO 5", "A-5", "A/5", "A5", "A BLOK 5".
struct DoorMention {
    QString block;
    QString door;
};

QList<DoorMention> doorsIn(const QString &folded)
{
    QList<DoorMention> found;
    static const QRegularExpression combined(
        QStringLiteral("(?:^|[^A-Z0-9])([A-Z]{1,2})\\s*(?:BLOK|BL\\.?)?\\s*[-/]?\\s*(?:D(?:AIRE)?\\s*[:.]?\\s*|NO\\s*[:.]?\\s*)?(\\d{1,4})(?=$|[^0-9])"));
    static const QRegularExpression keyword(
        QStringLiteral("(?:^|[^A-Z])(?:DAIRE|DAIRENO|KAPI\\s*NO|NO|D)\\s*[:.]?\\s*(\\d{1,4})(?=$|[^0-9])"));
    static const QRegularExpression blockWord(QStringLiteral("(?:^|[^A-Z0-9])([A-Z0-9]{1,3})\\s*(?:BLOK|BL\\.)"));
    QString block;
    // The first "x BLOK" of the line becomes the block of every keyword mention.
    const QRegularExpressionMatch b = blockWord.match(folded);
    if (b.hasMatch())
        block = b.captured(1);
    for (auto it = keyword.globalMatch(folded); it.hasNext();)
        found.append({block, QString::number(it.next().captured(1).toInt())});
    for (auto it = combined.globalMatch(folded); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString letters = m.captured(1);
        // Words of one or two letters that are not blocks ("NO", "D") are the keyword form above.
        if (letters == QStringLiteral("NO") || letters == QStringLiteral("D") || letters == QStringLiteral("TL"))
            continue;
        // "TL" is skipped so that "TL 500" is not read as a door. A door named in both forms
        // appears twice, but match keeps only the higher score.
        found.append({letters, QString::number(m.captured(2).toInt())});
    }
    return found;
}

QString doorKey(const QString &door)
{
    bool ok = false;
    const int n = door.trimmed().toInt(&ok);
    // A numeric door loses its leading zeros ("05" becomes "5"); any other door is folded and
    // squeezed.
    return ok ? QString::number(n) : StatementRules::fold(door).simplified();
}

} // namespace

StatementMatch::Matcher::Matcher(const QList<Account> &accounts)
{
    QSet<QString> blocks;
    m_accounts.reserve(accounts.size());
    for (int i = 0; i < accounts.size(); ++i) {
        Indexed x;
        x.block = blockKey(accounts[i].block);
        x.door = doorKey(accounts[i].door);
        // Words under two characters are skipped, and the last word kept becomes the surname. Each
        // word is stored once, so a repeated word cannot count twice.
        for (const QString &w : words(StatementRules::fold(accounts[i].name))) {
            if (w.size() < 2)
                continue;
            x.surname = w;
            if (!x.nameWords.contains(w))
                x.nameWords.append(w);
        }
        x.balance = accounts[i].balance;
        blocks.insert(x.block);
        for (const QString &w : std::as_const(x.nameWords))
            m_byWord[w].append(i);
        if (!x.door.isEmpty())
            m_byDoor[x.door].append(i);
        m_accounts.append(x);
    }
    // When every account has the same block, or there are no accounts, a door alone is enough to
    // identify the account.
    m_oneBlock = blocks.size() <= 1;
    // The tallies start at zero; match relies on this to tell which accounts a line has touched.
    m_words.assign(m_accounts.size(), 0);
    m_door.assign(m_accounts.size(), 0);
    m_surname.assign(m_accounts.size(), 0);
}

StatementMatch::Match StatementMatch::Matcher::match(const QString &description, Money amount) const
{
    const QString folded = StatementRules::fold(description);
    const QStringList lineWords = words(folded);
    const QSet<QString> present(lineWords.cbegin(), lineWords.cend());
    const QList<DoorMention> doors = doorsIn(folded);

    // Tally per account what the line holds of it; only the accounts touched are scored.
    std::vector<int> touched;
    const auto touch = [&](int i) {
        // An account enters touched on its first signal, while all its tallies are still zero.
        if (m_words[i] == 0 && m_door[i] == 0 && !m_surname[i])
            touched.push_back(i);
    };
    for (const QString &w : present) {
        const auto it = m_byWord.constFind(w);
        if (it == m_byWord.cend())
            continue;
        for (int i : *it) {
            touch(i);
            ++m_words[i];
            if (m_accounts[i].surname == w)
                m_surname[i] = 1;
        }
    }
    for (const DoorMention &d : doors) {
        const auto it = m_byDoor.constFind(d.door);
        if (it == m_byDoor.cend())
            continue;
        for (int i : *it) {
            const Indexed &a = m_accounts[i];
            // A matching block gives 40, and in a one-block building any mention also gives 40. A
            // mention without a block among several blocks gives 25. A mention of another block
            // gives 0, and the account is not touched.
            int score = 0;
            if (!d.block.isEmpty() && d.block == a.block)
                score = kBlockAndDoor;
            else if (d.block.isEmpty() || m_oneBlock)
                score = m_oneBlock ? kBlockAndDoor : kDoor;
            if (score > 0) {
                touch(i);
                m_door[i] = std::max(m_door[i], score);
            }
        }
    }

    int best = -1, bestScore = 0, second = 0;
    for (int i : touched) {
        const Indexed &a = m_accounts[i];
        int score = m_door[i];
        // "A5 AHMET YILMAZ", paid at exactly the open debt, scores 40+50+15 = 105 and is shown as
        // 100. "YILMAZ" alone adds 25.
        if (a.nameWords.size() >= 2 && m_words[i] == a.nameWords.size())
            score += kFullName;
        else if (m_surname[i])
            score += kSurname;
        if (a.balance > Money() && amount == a.balance)
            score += kAmount;
        // Each touched account is reset here, which leaves every tally at zero for the next line.
        m_words[i] = 0;
        m_door[i] = 0;
        m_surname[i] = 0;
        if (score > bestScore) {
            second = bestScore;
            bestScore = score;
            best = i;
        } else {
            // A tie with the best leaves no lead, so neither is taken.
            second = std::max(second, score);
        }
    }
    Match m;
    m.confidence = std::min(100, bestScore);
    // Door 25 plus surname 25 gives 50, which is taken if no other account passes 40. A blockless
    // door alone gives 25, below kAccept.
    if (best >= 0 && bestScore >= kAccept && bestScore - second >= kLead)
        m.account = best;
    return m;
}
