#include "ledger/StatementMatch.h"

#include "ledger/StatementRules.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

QStringList words(const QString &folded)
{
    static const QRegularExpression split(QStringLiteral("[^A-Z0-9]+"));
    return folded.split(split, Qt::SkipEmptyParts);
}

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
        found.append({letters, QString::number(m.captured(2).toInt())});
    }
    return found;
}

QString doorKey(const QString &door)
{
    bool ok = false;
    const int n = door.trimmed().toInt(&ok);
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
        for (const QString &w : words(StatementRules::fold(accounts[i].name)))
            if (w.size() >= 2)
                x.nameWords.append(w);
        x.balance = accounts[i].balance;
        blocks.insert(x.block);
        for (const QString &w : std::as_const(x.nameWords))
            m_byWord[w].append(i);
        if (!x.door.isEmpty())
            m_byDoor[x.door].append(i);
        m_accounts.append(x);
    }
    m_oneBlock = blocks.size() <= 1;
}

StatementMatch::Match StatementMatch::Matcher::match(const QString &description, Money amount) const
{
    const QString folded = StatementRules::fold(description);
    const QStringList lineWords = words(folded);
    const QSet<QString> present(lineWords.cbegin(), lineWords.cend());
    const QList<DoorMention> doors = doorsIn(folded);

    QSet<int> candidates;
    for (const QString &w : lineWords)
        for (int i : m_byWord.value(w))
            candidates.insert(i);
    for (const DoorMention &d : doors)
        for (int i : m_byDoor.value(d.door))
            candidates.insert(i);

    int best = -1, bestScore = 0, second = 0;
    for (int i : std::as_const(candidates)) {
        const Indexed &a = m_accounts[i];
        int score = 0;
        if (!a.nameWords.isEmpty()) {
            bool all = true;
            for (const QString &w : a.nameWords)
                all = all && present.contains(w);
            if (all && a.nameWords.size() >= 2)
                score += kFullName;
            else if (present.contains(a.nameWords.last()))
                score += kSurname;
        }
        int doorScore = 0;
        for (const DoorMention &d : doors) {
            if (d.door != a.door)
                continue;
            if (!d.block.isEmpty() && d.block == a.block)
                doorScore = std::max(doorScore, kBlockAndDoor);
            else if (d.block.isEmpty() || m_oneBlock)
                doorScore = std::max(doorScore, m_oneBlock ? kBlockAndDoor : kDoor);
        }
        score += doorScore;
        if (a.balance > Money() && amount == a.balance)
            score += kAmount;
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
    if (best >= 0 && bestScore >= kAccept && bestScore - second >= kLead)
        m.account = best;
    return m;
}
