#pragma once

#include <QString>

// The process-wide records every screen reads: who is signed in, the building's settings,
// and what the deletion screen is to delete. Plain values, zero/empty until sign-in.

struct GirisBilgileri {
    int USERID = 0;
    int APART_ID = 0;
    QString KULLANICIKODU;
    QString KULLANICIADI;
    QString CREATETAR;
    QString MAILADRES;
    QString TELEFON;
    QString SIFRE;
    QString PC_NAME;
    QString PC_IP;
};

struct KisiselAyar {
    QString T_KISISEL_NOTU;
    int T_GIRIS_SIRA = 0;
};

struct PELKORANBILGI {
    int APART_ID = 0;
    QString APART_ADI;
    QString APART_ADRES;
    QString APART_IL;
    QString APART_ILCE;
    int APART_ISINMA_TURU = 0;
    int APART_M2 = 0;
    QString APART_IBAN_BANKA;
    QString APART_IBAN_NO;
    int APART_YON_DOGALGAZ = 0;
    int APART_KAPICI_DOGALGAZ = 0;
    int APART_KAPICI_VARMI = 0;
    int APART_KAPICI_SAYISI = 0;
    QString APART_KAPICI_MAAS;
    QString APART_DUYURU;
    int APART_FAIZ = 0;
    int APART_FAIZORAN = 0;
    int APART_SONODEME_GUN = 0;
    int APART_YARDIM = 0;
    QString APART_GELIRRENK;
    QString APART_GIDERRENK;
    int APART_ISKAN_ELEKTRIK = 0;
    int APART_ISKAN_SU = 0;
};

// Filled by a caller right before it shows the deletion screen.
struct SIL {
    int HAREKETID = 0;
    int TUR = 0;
    int TUR_DETAY = 0;
    int T_TUR_DETAY_SIRA = 0;
    QString UY_AP;      // "Üye", "Pelkoran", "Fatura" or "Tesisat"
    int TEK_KAYITMI = 0; // 0 one record, 1 the whole group
    QString TESISAT;
};

struct Session {
    GirisBilgileri girisBilgileri;
    KisiselAyar kisiselAyar;
    PELKORANBILGI pelkoranBilgi;
    SIL sil;

    bool signedIn() const { return girisBilgileri.USERID != 0; }
};
