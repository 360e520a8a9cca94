#include "domain/AccountBalances.h"

namespace AccountBalances {

QString statement()
{
    // The block's name by a left join on the block's key: an account whose block row is
    // missing is still listed, without a name. The building's blocks are read once into a
    // small table (the grouping keeps the server from merging it) and found by key from there;
    // joined to the table itself, the server read every block of the building for each row
    // (the building's index, not the key), and a subquery per row cost a look-up each.
    return QStringLiteral(
               "SELECT D.T_APARTID, D.T_BLOKID, BL.T_BLOKADI,"
               "       D.T_SIRA AS T_DAIREID, D.T_KAPINO, U.T_SIRA AS T_UYEID,"
               "       U.T_ADISOYADI AS ADISOYADI, U.T_AKTIF AS UYEAKTIF,"
               "       CAST(NVL(K.T_BORC, 0) AS DECIMAL(14,2)) AS BORC, CAST(NVL(K.T_ODEME, 0) AS DECIMAL(14,2)) AS ODEME,"
               "       CAST(NVL(K.T_BORC, 0) - NVL(K.T_ODEME, 0) AS DECIMAL(14,2)) AS KALAN,"
               "       U.T_TEL AS UYE_TEL, D.T_M_TELEFON AS MULK_TEL"
               "  FROM A_UYE U"
               "  JOIN A_TANIM_DAIRE D ON D.T_APARTID = U.T_APARTID AND D.T_SIRA = U.T_DAIREID"
               "  LEFT JOIN A_UYE_BAKIYE K ON K.T_APARTID = D.T_APARTID AND K.T_DAIREID = D.T_SIRA AND K.T_UYEID = U.T_SIRA"
               "  LEFT JOIN %1 BL ON BL.T_BLOKID = D.T_BLOKID"
               " WHERE U.T_APARTID = :APARTID"
               " UNION ALL"
               " SELECT D.T_APARTID, D.T_BLOKID, BL.T_BLOKADI, D.T_SIRA, D.T_KAPINO, 0,"
               "       CONCAT('Ev Sahibinin Borcu - ', NVL(D.T_M_ADI_SOYADI, '')), 1,"
               "       CAST(NVL(K.T_BORC, 0) AS DECIMAL(14,2)), CAST(NVL(K.T_ODEME, 0) AS DECIMAL(14,2)),"
               "       CAST(NVL(K.T_BORC, 0) - NVL(K.T_ODEME, 0) AS DECIMAL(14,2)),"
               "       NULL, D.T_M_TELEFON"
               "  FROM A_TANIM_DAIRE D"
               "  LEFT JOIN A_UYE_BAKIYE K ON K.T_APARTID = D.T_APARTID AND K.T_DAIREID = D.T_SIRA AND K.T_UYEID = 0"
               "  LEFT JOIN %1 BL ON BL.T_BLOKID = D.T_BLOKID"
               " WHERE D.T_APARTID = :APARTID"
               "   AND (K.T_APARTID IS NOT NULL"
               "        OR (SELECT COUNT(*) FROM A_UYE O WHERE O.T_APARTID = D.T_APARTID AND O.T_DAIREID = D.T_SIRA"
               "             AND O.T_AKTIF = 1 AND O.T_MULKIYET_SAHIBI_OTURUYOR = 1) = 0)")
        .arg(QStringLiteral("(SELECT T_BLOKID, MIN(T_BLOKADI) AS T_BLOKADI FROM A_TANIM_BLOK WHERE T_APARTID = :APARTID"
                            " GROUP BY T_BLOKID)"));
}

} // namespace AccountBalances
