// What a mail's header lines may hold: addresses checked as the server checks them, every
// text in encoded words that read back the same, and nothing a field holds can start a
// header of its own.
#include "domain/MailAddress.h"
#include "domain/MailText.h"
#include "sms/MailClient.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// The encoded words of a header value read back (B only, as the client writes them).
QString decoded(const QByteArray &value)
{
    // The pattern captures the base64 payload of each UTF-8 B encoded word; globalMatch skips
    // whatever lies between words, such as the CRLF and space of a fold, so a value folded over
    // several lines is read as one run of words.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
    // A value that does not begin with "=?" was written as plain ASCII and is returned as it
    // stands; a lookalike left unencoded would instead be parsed here and would no longer read
    // back as the text given.
    if (!value.startsWith("=?"))
        return QString::fromLatin1(value);
    // The bytes of all words are joined before the single UTF-8 decode, so a character whose bytes
    // are split between two words is still rebuilt whole.
    QByteArray bytes;
    auto it = word.globalMatch(QString::fromLatin1(value));
    while (it.hasNext())
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

// The header lines as a receiving program reads them: folds joined.
QStringList unfolded(const QList<QByteArray> &headers)
{
    QByteArray all;
    // Each header gets its CRLF so that the folds inside a header and the breaks between headers
    // look alike before joining.
    for (const QByteArray &h : headers)
        all += h + "\r\n";
    // Only a CRLF followed by a space is a fold; its CRLF is dropped and the space kept, so a
    // continuation joins its header with one blank, while any other CRLF still ends a line.
    all.replace("\r\n ", " ");
    // SkipEmptyParts drops the empty piece after the final CRLF, so the list holds exactly one
    // entry per header as a receiver would see it.
    QStringList lines = QString::fromLatin1(all).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines;
}

} // namespace

// Each *_data slot fills a table of named rows, and the slot of the same name without the suffix
// runs once per row, reading the columns back with QFETCH.
class TestMailHeaders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "ayse@ornek.com" << true;
        QTest::newRow("dots, plus, subdomains") << "a.b+c@alt.ornek.com.tr" << true;
        QTest::newRow("apostrophe") << "o'brien@ornek.ie" << true;
        QTest::newRow("capitals") << "Ayse.Yilmaz@Ornek.COM" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no at") << "ayse.ornek.com" << false;
        QTest::newRow("two ats") << "a@@ornek.com" << false;
        QTest::newRow("no domain") << "ayse@" << false;
        QTest::newRow("no local part") << "@ornek.com" << false;
        QTest::newRow("domain without a dot") << "ayse@ornek" << false;
        // Any non-ASCII letter is refused, including the dotless i in the next row.
        QTest::newRow("turkish letter") << "ayşe@ornek.com" << false;
        QTest::newRow("dotless i") << "aylın@ornek.com" << false;
        QTest::newRow("blank inside") << "ay se@ornek.com" << false;
        QTest::newRow("blank after") << "ayse@ornek.com " << false;
        QTest::newRow("line break after") << "ayse@ornek.com\n" << false;
        // An address followed by a CRLF and a further header must be refused outright; it is not
        // trimmed down to the part before the break.
        QTest::newRow("header after") << "ayse@ornek.com\r\nBcc: kurban@ornek.com" << false;
        QTest::newRow("angle brackets") << "<ayse@ornek.com>" << false;
        QTest::newRow("two dots") << "a..b@ornek.com" << false;
        QTest::newRow("leading dot") << ".a@ornek.com" << false;
        QTest::newRow("hyphen label") << "a@-ornek.com" << false;
        QTest::newRow("comma list") << "a@ornek.com,b@ornek.com" << false;
        // The length boundary: "@ornek.com.tr" is 13 characters, so 138 letters make 151
        // characters, which is refused, and 137 make 150, which is the longest accepted.
        QTest::newRow("151 characters") << QString(138, QLatin1Char('a')) + QStringLiteral("@ornek.com.tr") << false;
        QTest::newRow("150 characters") << QString(137, QLatin1Char('a')) + QStringLiteral("@ornek.com.tr") << true;
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(MailAddress::valid(address), valid);
    }

    // The opt-out list compares lower-case ASCII: an "I" is an "i", never a dotless one.
    void optOutKey() { QCOMPARE(MailAddress::key(QStringLiteral(" IRMAK.Ilgin@ORNEK.com ")), QStringLiteral("irmak.ilgin@ornek.com")); }

    void encodedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reads");
        QTest::newRow("plain ASCII stays") << "Ali Veli" << "Ali Veli";
        QTest::newRow("turkish name") << "Şükrü Öztürk" << "Şükrü Öztürk";
        QTest::newRow("capitals with dots") << "İĞÜŞÖÇ ıi" << "İĞÜŞÖÇ ıi";
        // Five repeats, trimmed of the last trailing blank, are far too long for one line, so the
        // value must fold into several encoded words.
        QTest::newRow("long subject") << QStringLiteral("Çamlıca Sitesi - Hesap Ekstresi (Aralık 2026) ").repeated(5).trimmed()
                                      << QStringLiteral("Çamlıca Sitesi - Hesap Ekstresi (Aralık 2026) ").repeated(5).trimmed();
        // Thirty four-byte emoji are 120 UTF-8 bytes, more than one word fits under the line
        // limit, so the text spans several words that decoded() has to join.
        QTest::newRow("emoji across a word's end") << QStringLiteral("🏠").repeated(30) << QStringLiteral("🏠").repeated(30);
        // Text that already looks like an encoded word must itself be encoded; otherwise a reader
        // would take it as a word and show its payload instead of the text.
        QTest::newRow("encoded-word lookalike") << "=?UTF-8?B?QQ==?=" << "=?UTF-8?B?QQ==?=";
        // A CR LF pair becomes a single space, not two, so "Ali\r\nBcc" reads "Ali Bcc".
        QTest::newRow("line break flattened") << "Ali\r\nBcc: kurban@ornek.com" << "Ali Bcc: kurban@ornek.com";
    }
    void encodedWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, reads);
        const QByteArray value = MailClient::encodedWords(text);
        QCOMPARE(decoded(value), reads);
        // Splitting on LF leaves each line's CR at its end, and the 77-byte limit counts that CR;
        // a CR anywhere else would be a bare break inside the line.
        for (const QByteArray &line : value.split('\n')) {
            QVERIFY2(line.size() <= 77, line.constData());
            QVERIFY(!line.contains('\r') || line.endsWith('\r'));
        }
        // Every line after the first continues the header.
        const QList<QByteArray> lines = value.split('\n');
        // Continuation lines must start with a blank, so a reader folds them into the header
        // instead of taking them as headers of their own.
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY(lines.at(i).startsWith(' '));
    }

    // Line breaks in a name, a subject, an address or the manager's name never make a header.
    void noHeaderInjection()
    {
        MailSettings s;
        s.from = QStringLiteral("bildirim@pelkoran.example");
        s.unsubscribe = QStringLiteral("mailto:abonelik@pelkoran.example");
        MailMessage m;
        // Each field carries a different break: CRLF, a lone LF in the subject, a lone CR in the
        // sender name and U+2028 in the reply-to name.
        m.to = QStringLiteral("ayse@ornek.com\r\nBcc: kurban1@ornek.com");
        m.toName = QStringLiteral("Ayşe\r\nBcc: kurban2@ornek.com");
        m.subject = QStringLiteral("Borç\nX-Kotu: 1");
        m.fromName = QStringLiteral("Site\rReply-To: kurban3@ornek.com");
        m.replyTo = QStringLiteral("yonetici@ornek.com");
        m.replyToName = QStringLiteral("Yönetici\u2028Cc: kurban4@ornek.com");
        const QStringList lines = unfolded(MailClient::headers(s, m));
        QStringList names;
        for (const QString &l : lines)
            names << l.section(QLatin1Char(':'), 0, 0).toLower();
        // Exactly these seven names, in this order, so no break in any field added a line; header
        // names are compared in lower case.
        QCOMPARE(names, (QStringList{"date", "from", "to", "reply-to", "subject", "list-unsubscribe", "auto-submitted"}));
        // Entry 4 is the Subject line, and mid(9) drops "Subject: ", which is 9 characters.
        const QString subject = lines.at(4).mid(9);
        QCOMPARE(decoded(subject.toLatin1()), QStringLiteral("Borç X-Kotu: 1"));
        // The unsubscribe URI is sent in angle brackets exactly as configured.
        QVERIFY(lines.contains(QStringLiteral("List-Unsubscribe: <mailto:abonelik@pelkoran.example>")));
    }

    void mailboxes()
    {
        // With an empty name the mailbox is only the address in angle brackets.
        QCOMPARE(MailClient::mailbox(QString(), QStringLiteral("a@ornek.com")), QByteArray("<a@ornek.com>"));
        // A plain ASCII name is written as it is, without encoding.
        QCOMPARE(MailClient::mailbox(QStringLiteral("Ali Veli"), QStringLiteral("a@ornek.com")), QByteArray("Ali Veli <a@ornek.com>"));
        // Quotes, commas and angle brackets in a name are inside the encoded word.
        const QByteArray odd = MailClient::mailbox(QStringLiteral("Veli, \"Ali\" <x@y.z>"), QStringLiteral("a@ornek.com"));
        QVERIFY(odd.endsWith(" <a@ornek.com>"));
        // The only raw '<' is the address's own, so the brackets in the name went into the encoded
        // word.
        QCOMPARE(odd.count('<'), 1);
        QCOMPARE(decoded(odd.chopped(14)), QStringLiteral("Veli, \"Ali\" <x@y.z>"));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // Turkish letters become their ASCII base letters and blanks become underscores.
        QTest::newRow("turkish") << "Hesap Ekstresi Ç-Ş.pdf" << "Hesap_Ekstresi_C-S.pdf";
        // Slashes become underscores while dots stay, so no directory separator is left in the
        // name.
        QTest::newRow("path") << "../../etc/passwd" << ".._.._etc_passwd";
        // The quote, CR and LF each become one underscore: "a\"b\r\n.pdf" gives "a_b__.pdf".
        QTest::newRow("quote and break") << "a\"b\r\n.pdf" << "a_b__.pdf";
        // An empty name falls back to "ek".
        QTest::newRow("empty") << "" << "ek";
    }
    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(MailText::asciiFileName(name), safe);
    }

    void optOutLineNamesTheBox()
    {
        MailSettings s;
        s.unsubscribe = QStringLiteral("mailto:abonelik@pelkoran.example?subject=HAYIR");
        // The box must be followed directly by " adresine", so the query after the address in the
        // mailto URI is left out of the line.
        QVERIFY(MailClient::optOutLine(s).contains(QStringLiteral("abonelik@pelkoran.example adresine")));
    }
};

// QTEST_MAIN supplies main(), which runs every private slot; the .moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMailHeaders)
#include "tst_mailheaders.moc"
