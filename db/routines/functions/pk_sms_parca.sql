-- The parts a text costs, as the gateway bills it; 0 when the gateway cannot carry it (a
-- character outside the Basic Multilingual Plane, or a control character other than line
-- breaks). GSM-7 when every character is in its basic set, its extension or the Turkish
-- single shift table (those two cost two septets; a Turkish-only letter puts the shift's
-- header in every part: 155 alone, 149 per part of a longer one, else 160 and 153); UCS-2
-- otherwise (70, 67). sms/SmsParts.cpp holds the same rule for the screens.
DELIMITER //
CREATE OR REPLACE FUNCTION pk_sms_parca(p_metin TEXT) RETURNS INT
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT NVL(p_metin, '');
  DECLARE v_cift INT;
  DECLARE v_uzun INT;
  DECLARE v_ulusal INT;
  IF v REGEXP '[\\x{0}-\\x{9}\\x{B}\\x{C}\\x{E}-\\x{1F}\\x{7F}-\\x{9F}\\x{10000}-\\x{10FFFF}]' THEN
    RETURN 0;
  END IF;
  SET v_uzun = CHAR_LENGTH(v);
  IF v REGEXP '[^\\x{A}\\x{D}\\x{20}-\\x{7E}\\x{A1}\\x{A3}-\\x{A5}\\x{A7}\\x{BF}\\x{C4}-\\x{C7}\\x{C9}\\x{D1}\\x{D6}\\x{D8}\\x{DC}\\x{DF}\\x{E0}\\x{E4}-\\x{E9}\\x{EC}\\x{F1}\\x{F2}\\x{F6}\\x{F8}\\x{F9}\\x{FC}\\x{393}\\x{394}\\x{398}\\x{39B}\\x{39E}\\x{3A0}\\x{3A3}\\x{3A6}\\x{3A8}\\x{3A9}\\x{11E}\\x{11F}\\x{130}\\x{131}\\x{15E}\\x{15F}\\x{20AC}]'
     OR v REGEXP '\\x{60}' THEN
    RETURN IF(v_uzun <= 70, 1, CEIL(v_uzun / 67));
  END IF;
  SET v_cift = v_uzun - CHAR_LENGTH(REGEXP_REPLACE(v, '[\\x{5B}-\\x{5E}\\x{7B}-\\x{7E}\\x{20AC}\\x{E7}\\x{11E}\\x{11F}\\x{130}\\x{131}\\x{15E}\\x{15F}]', ''));
  SET v_ulusal = v REGEXP '[\\x{E7}\\x{11E}\\x{11F}\\x{130}\\x{131}\\x{15E}\\x{15F}]';
  SET v_uzun = v_uzun + v_cift;
  RETURN IF(v_uzun <= IF(v_ulusal, 155, 160), 1, CEIL(v_uzun / IF(v_ulusal, 149, 153)));
END//
DELIMITER ;
