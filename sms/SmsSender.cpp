#include "sms/SmsSender.h"

#include "db/SqlQuery.h"

namespace {

OutboxRunner::Table smsOutbox()
{
    // A code's message is stored with the code; once it went (or may have), the log's masked
    // text replaces it.
    return {QStringLiteral("SMS_GIDEN"), QStringLiteral("T_MESAJ, T_TEL"), QStringLiteral("pk_sms_gonder_basla"),
            QStringLiteral("T_MESAJ = NVL(T_LOG_MESAJ, T_MESAJ)"), QStringLiteral("T_MESAJ = NVL(T_LOG_MESAJ, T_MESAJ)"),
            QString::fromUtf8("Sonucu bilinmiyor: mesaj SMS sunucusuna ulaşmış olabilir; yeniden gönderilmedi.")};
}

} // namespace

SmsSender::SmsSender(const QSqlDatabase &db, const SmsSettings &gateway, Options options)
    : OutboxRunner(db, smsOutbox(), std::move(options)), m_gateway(gateway)
{
}

SendResult SmsSender::deliver(const Message &message)
{
    return m_gateway.send(message.text("T_TEL"), message.text("T_MESAJ"));
}

void SmsSender::recordSent(qint64 row, const QString &reply)
{
    // The log's row as the program wrote it before: who asked, from which computer.
    SqlQuery log(database(), QStringLiteral(
        "INSERT INTO SMS_LOG (T_MODUL, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, T_SONUC, T_CREATEUSER, T_PC, T_IP) "
        "SELECT 1, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, :SONUC, 0, T_PC, T_IP FROM SMS_GIDEN WHERE T_SIRA = :S"));
    log.bind(QStringLiteral("SONUC"), reply).bind(QStringLiteral("S"), row).exec();
}
