-- An item's kind text always names its kind: ledger rows find items by T_TUR, the item
-- screen's lists by T_EKRAN, and both must see the same items.
ALTER TABLE A_GENELKOD DROP CONSTRAINT IF EXISTS CK_GENELKOD_EKRAN;
ALTER TABLE A_GENELKOD ADD CONSTRAINT CK_GENELKOD_EKRAN CHECK (
  (T_TUR = 0 AND T_EKRAN = 'Gelir') OR (T_TUR = 1 AND T_EKRAN = 'Gider') OR (T_TUR = 2 AND T_EKRAN = 'Kategori'));
