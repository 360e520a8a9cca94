-- Turkey's 81 provinces (A_IL, keyed by licence-plate code) and their 973 districts
-- (A_ILCE). District id = plate code * 100 + position of the district within its
-- province in Turkish alphabetical order. INSERT IGNORE makes the file safe to re-run.

SET NAMES utf8mb4;

INSERT IGNORE INTO A_IL (T_PLAKA, T_SEHIR) VALUES
  (1, 'Adana'),
  (2, 'Adıyaman'),
  (3, 'Afyonkarahisar'),
  (4, 'Ağrı'),
  (5, 'Amasya'),
  (6, 'Ankara'),
  (7, 'Antalya'),
  (8, 'Artvin'),
  (9, 'Aydın'),
  (10, 'Balıkesir'),
  (11, 'Bilecik'),
  (12, 'Bingöl'),
  (13, 'Bitlis'),
  (14, 'Bolu'),
  (15, 'Burdur'),
  (16, 'Bursa'),
  (17, 'Çanakkale'),
  (18, 'Çankırı'),
  (19, 'Çorum'),
  (20, 'Denizli'),
  (21, 'Diyarbakır'),
  (22, 'Edirne'),
  (23, 'Elazığ'),
  (24, 'Erzincan'),
  (25, 'Erzurum'),
  (26, 'Eskişehir'),
  (27, 'Gaziantep'),
  (28, 'Giresun'),
  (29, 'Gümüşhane'),
  (30, 'Hakkari'),
  (31, 'Hatay'),
  (32, 'Isparta'),
  (33, 'Mersin'),
  (34, 'İstanbul'),
  (35, 'İzmir'),
  (36, 'Kars'),
  (37, 'Kastamonu'),
  (38, 'Kayseri'),
  (39, 'Kırklareli'),
  (40, 'Kırşehir'),
  (41, 'Kocaeli'),
  (42, 'Konya'),
  (43, 'Kütahya'),
  (44, 'Malatya'),
  (45, 'Manisa'),
  (46, 'Kahramanmaraş'),
  (47, 'Mardin'),
  (48, 'Muğla'),
  (49, 'Muş'),
  (50, 'Nevşehir'),
  (51, 'Niğde'),
  (52, 'Ordu'),
  (53, 'Rize'),
  (54, 'Sakarya'),
  (55, 'Samsun'),
  (56, 'Siirt'),
  (57, 'Sinop'),
  (58, 'Sivas'),
  (59, 'Tekirdağ'),
  (60, 'Tokat'),
  (61, 'Trabzon'),
  (62, 'Tunceli'),
  (63, 'Şanlıurfa'),
  (64, 'Uşak'),
  (65, 'Van'),
  (66, 'Yozgat'),
  (67, 'Zonguldak'),
  (68, 'Aksaray'),
  (69, 'Bayburt'),
  (70, 'Karaman'),
  (71, 'Kırıkkale'),
  (72, 'Batman'),
  (73, 'Şırnak'),
  (74, 'Bartın'),
  (75, 'Ardahan'),
  (76, 'Iğdır'),
  (77, 'Yalova'),
  (78, 'Karabük'),
  (79, 'Kilis'),
  (80, 'Osmaniye'),
  (81, 'Düzce');

-- Adana (15)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (101, 1, 'Aladağ'),
  (102, 1, 'Ceyhan'),
  (103, 1, 'Çukurova'),
  (104, 1, 'Feke'),
  (105, 1, 'İmamoğlu'),
  (106, 1, 'Karaisalı'),
  (107, 1, 'Karataş'),
  (108, 1, 'Kozan'),
  (109, 1, 'Pozantı'),
  (110, 1, 'Saimbeyli'),
  (111, 1, 'Sarıçam'),
  (112, 1, 'Seyhan'),
  (113, 1, 'Tufanbeyli'),
  (114, 1, 'Yumurtalık'),
  (115, 1, 'Yüreğir');

-- Adıyaman (9)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (201, 2, 'Besni'),
  (202, 2, 'Çelikhan'),
  (203, 2, 'Gerger'),
  (204, 2, 'Gölbaşı'),
  (205, 2, 'Kahta'),
  (206, 2, 'Merkez'),
  (207, 2, 'Samsat'),
  (208, 2, 'Sincik'),
  (209, 2, 'Tut');

-- Afyonkarahisar (18)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (301, 3, 'Başmakçı'),
  (302, 3, 'Bayat'),
  (303, 3, 'Bolvadin'),
  (304, 3, 'Çay'),
  (305, 3, 'Çobanlar'),
  (306, 3, 'Dazkırı'),
  (307, 3, 'Dinar'),
  (308, 3, 'Emirdağ'),
  (309, 3, 'Evciler'),
  (310, 3, 'Hocalar'),
  (311, 3, 'İhsaniye'),
  (312, 3, 'İscehisar'),
  (313, 3, 'Kızılören'),
  (314, 3, 'Merkez'),
  (315, 3, 'Sandıklı'),
  (316, 3, 'Sinanpaşa'),
  (317, 3, 'Sultandağı'),
  (318, 3, 'Şuhut');

-- Ağrı (8)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (401, 4, 'Diyadin'),
  (402, 4, 'Doğubayazıt'),
  (403, 4, 'Eleşkirt'),
  (404, 4, 'Hamur'),
  (405, 4, 'Merkez'),
  (406, 4, 'Patnos'),
  (407, 4, 'Taşlıçay'),
  (408, 4, 'Tutak');

-- Amasya (7)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (501, 5, 'Göynücek'),
  (502, 5, 'Gümüşhacıköy'),
  (503, 5, 'Hamamözü'),
  (504, 5, 'Merkez'),
  (505, 5, 'Merzifon'),
  (506, 5, 'Suluova'),
  (507, 5, 'Taşova');

-- Ankara (25)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (601, 6, 'Akyurt'),
  (602, 6, 'Altındağ'),
  (603, 6, 'Ayaş'),
  (604, 6, 'Bala'),
  (605, 6, 'Beypazarı'),
  (606, 6, 'Çamlıdere'),
  (607, 6, 'Çankaya'),
  (608, 6, 'Çubuk'),
  (609, 6, 'Elmadağ'),
  (610, 6, 'Etimesgut'),
  (611, 6, 'Evren'),
  (612, 6, 'Gölbaşı'),
  (613, 6, 'Güdül'),
  (614, 6, 'Haymana'),
  (615, 6, 'Kahramankazan'),
  (616, 6, 'Kalecik'),
  (617, 6, 'Keçiören'),
  (618, 6, 'Kızılcahamam'),
  (619, 6, 'Mamak'),
  (620, 6, 'Nallıhan'),
  (621, 6, 'Polatlı'),
  (622, 6, 'Pursaklar'),
  (623, 6, 'Sincan'),
  (624, 6, 'Şereflikoçhisar'),
  (625, 6, 'Yenimahalle');

-- Antalya (19)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (701, 7, 'Akseki'),
  (702, 7, 'Aksu'),
  (703, 7, 'Alanya'),
  (704, 7, 'Demre'),
  (705, 7, 'Döşemealtı'),
  (706, 7, 'Elmalı'),
  (707, 7, 'Finike'),
  (708, 7, 'Gazipaşa'),
  (709, 7, 'Gündoğmuş'),
  (710, 7, 'İbradı'),
  (711, 7, 'Kaş'),
  (712, 7, 'Kemer'),
  (713, 7, 'Kepez'),
  (714, 7, 'Konyaaltı'),
  (715, 7, 'Korkuteli'),
  (716, 7, 'Kumluca'),
  (717, 7, 'Manavgat'),
  (718, 7, 'Muratpaşa'),
  (719, 7, 'Serik');

-- Artvin (9)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (801, 8, 'Ardanuç'),
  (802, 8, 'Arhavi'),
  (803, 8, 'Borçka'),
  (804, 8, 'Hopa'),
  (805, 8, 'Kemalpaşa'),
  (806, 8, 'Merkez'),
  (807, 8, 'Murgul'),
  (808, 8, 'Şavşat'),
  (809, 8, 'Yusufeli');

-- Aydın (17)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (901, 9, 'Bozdoğan'),
  (902, 9, 'Buharkent'),
  (903, 9, 'Çine'),
  (904, 9, 'Didim'),
  (905, 9, 'Efeler'),
  (906, 9, 'Germencik'),
  (907, 9, 'İncirliova'),
  (908, 9, 'Karacasu'),
  (909, 9, 'Karpuzlu'),
  (910, 9, 'Koçarlı'),
  (911, 9, 'Köşk'),
  (912, 9, 'Kuşadası'),
  (913, 9, 'Kuyucak'),
  (914, 9, 'Nazilli'),
  (915, 9, 'Söke'),
  (916, 9, 'Sultanhisar'),
  (917, 9, 'Yenipazar');

-- Balıkesir (20)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (1001, 10, 'Altıeylül'),
  (1002, 10, 'Ayvalık'),
  (1003, 10, 'Balya'),
  (1004, 10, 'Bandırma'),
  (1005, 10, 'Bigadiç'),
  (1006, 10, 'Burhaniye'),
  (1007, 10, 'Dursunbey'),
  (1008, 10, 'Edremit'),
  (1009, 10, 'Erdek'),
  (1010, 10, 'Gömeç'),
  (1011, 10, 'Gönen'),
  (1012, 10, 'Havran'),
  (1013, 10, 'İvrindi'),
  (1014, 10, 'Karesi'),
  (1015, 10, 'Kepsut'),
  (1016, 10, 'Manyas'),
  (1017, 10, 'Marmara'),
  (1018, 10, 'Savaştepe'),
  (1019, 10, 'Sındırgı'),
  (1020, 10, 'Susurluk');

-- Bilecik (8)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (1101, 11, 'Bozüyük'),
  (1102, 11, 'Gölpazarı'),
  (1103, 11, 'İnhisar'),
  (1104, 11, 'Merkez'),
  (1105, 11, 'Osmaneli'),
  (1106, 11, 'Pazaryeri'),
  (1107, 11, 'Söğüt'),
  (1108, 11, 'Yenipazar');

-- Bingöl (8)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (1201, 12, 'Adaklı'),
  (1202, 12, 'Genç'),
  (1203, 12, 'Karlıova'),
  (1204, 12, 'Kiğı'),
  (1205, 12, 'Merkez'),
  (1206, 12, 'Solhan'),
  (1207, 12, 'Yayladere'),
  (1208, 12, 'Yedisu');

-- Bitlis (7)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (1301, 13, 'Adilcevaz'),
  (1302, 13, 'Ahlat'),
  (1303, 13, 'Güroymak'),
  (1304, 13, 'Hizan'),
  (1305, 13, 'Merkez'),
  (1306, 13, 'Mutki'),
  (1307, 13, 'Tatvan');

-- Bolu (9)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (1401, 14, 'Dörtdivan'),
  (1402, 14, 'Gerede'),
  (1403, 14, 'Göynük'),
  (1404, 14, 'Kıbrıscık'),
  (1405, 14, 'Mengen'),
  (1406, 14, 'Merkez'),
  (1407, 14, 'Mudurnu'),
  (1408, 14, 'Seben'),
  (1409, 14, 'Yeniçağa');

-- Burdur (11)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (1501, 15, 'Ağlasun'),
  (1502, 15, 'Altınyayla'),
  (1503, 15, 'Bucak'),
  (1504, 15, 'Çavdır'),
  (1505, 15, 'Çeltikçi'),
  (1506, 15, 'Gölhisar'),
  (1507, 15, 'Karamanlı'),
  (1508, 15, 'Kemer'),
  (1509, 15, 'Merkez'),
  (1510, 15, 'Tefenni'),
  (1511, 15, 'Yeşilova');

-- Bursa (17)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (1601, 16, 'Büyükorhan'),
  (1602, 16, 'Gemlik'),
  (1603, 16, 'Gürsu'),
  (1604, 16, 'Harmancık'),
  (1605, 16, 'İnegöl'),
  (1606, 16, 'İznik'),
  (1607, 16, 'Karacabey'),
  (1608, 16, 'Keles'),
  (1609, 16, 'Kestel'),
  (1610, 16, 'Mudanya'),
  (1611, 16, 'Mustafakemalpaşa'),
  (1612, 16, 'Nilüfer'),
  (1613, 16, 'Orhaneli'),
  (1614, 16, 'Orhangazi'),
  (1615, 16, 'Osmangazi'),
  (1616, 16, 'Yenişehir'),
  (1617, 16, 'Yıldırım');

-- Çanakkale (12)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (1701, 17, 'Ayvacık'),
  (1702, 17, 'Bayramiç'),
  (1703, 17, 'Biga'),
  (1704, 17, 'Bozcaada'),
  (1705, 17, 'Çan'),
  (1706, 17, 'Eceabat'),
  (1707, 17, 'Ezine'),
  (1708, 17, 'Gelibolu'),
  (1709, 17, 'Gökçeada'),
  (1710, 17, 'Lapseki'),
  (1711, 17, 'Merkez'),
  (1712, 17, 'Yenice');

-- Çankırı (12)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (1801, 18, 'Atkaracalar'),
  (1802, 18, 'Bayramören'),
  (1803, 18, 'Çerkeş'),
  (1804, 18, 'Eldivan'),
  (1805, 18, 'Ilgaz'),
  (1806, 18, 'Kızılırmak'),
  (1807, 18, 'Korgun'),
  (1808, 18, 'Kurşunlu'),
  (1809, 18, 'Merkez'),
  (1810, 18, 'Orta'),
  (1811, 18, 'Şabanözü'),
  (1812, 18, 'Yapraklı');

-- Çorum (14)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (1901, 19, 'Alaca'),
  (1902, 19, 'Bayat'),
  (1903, 19, 'Boğazkale'),
  (1904, 19, 'Dodurga'),
  (1905, 19, 'İskilip'),
  (1906, 19, 'Kargı'),
  (1907, 19, 'Laçin'),
  (1908, 19, 'Mecitözü'),
  (1909, 19, 'Merkez'),
  (1910, 19, 'Oğuzlar'),
  (1911, 19, 'Ortaköy'),
  (1912, 19, 'Osmancık'),
  (1913, 19, 'Sungurlu'),
  (1914, 19, 'Uğurludağ');

-- Denizli (19)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (2001, 20, 'Acıpayam'),
  (2002, 20, 'Babadağ'),
  (2003, 20, 'Baklan'),
  (2004, 20, 'Bekilli'),
  (2005, 20, 'Beyağaç'),
  (2006, 20, 'Bozkurt'),
  (2007, 20, 'Buldan'),
  (2008, 20, 'Çal'),
  (2009, 20, 'Çameli'),
  (2010, 20, 'Çardak'),
  (2011, 20, 'Çivril'),
  (2012, 20, 'Güney'),
  (2013, 20, 'Honaz'),
  (2014, 20, 'Kale'),
  (2015, 20, 'Merkezefendi'),
  (2016, 20, 'Pamukkale'),
  (2017, 20, 'Sarayköy'),
  (2018, 20, 'Serinhisar'),
  (2019, 20, 'Tavas');

-- Diyarbakır (17)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (2101, 21, 'Bağlar'),
  (2102, 21, 'Bismil'),
  (2103, 21, 'Çermik'),
  (2104, 21, 'Çınar'),
  (2105, 21, 'Çüngüş'),
  (2106, 21, 'Dicle'),
  (2107, 21, 'Eğil'),
  (2108, 21, 'Ergani'),
  (2109, 21, 'Hani'),
  (2110, 21, 'Hazro'),
  (2111, 21, 'Kayapınar'),
  (2112, 21, 'Kocaköy'),
  (2113, 21, 'Kulp'),
  (2114, 21, 'Lice'),
  (2115, 21, 'Silvan'),
  (2116, 21, 'Sur'),
  (2117, 21, 'Yenişehir');

-- Edirne (9)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (2201, 22, 'Enez'),
  (2202, 22, 'Havsa'),
  (2203, 22, 'İpsala'),
  (2204, 22, 'Keşan'),
  (2205, 22, 'Lalapaşa'),
  (2206, 22, 'Meriç'),
  (2207, 22, 'Merkez'),
  (2208, 22, 'Süloğlu'),
  (2209, 22, 'Uzunköprü');

-- Elazığ (11)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (2301, 23, 'Ağın'),
  (2302, 23, 'Alacakaya'),
  (2303, 23, 'Arıcak'),
  (2304, 23, 'Baskil'),
  (2305, 23, 'Karakoçan'),
  (2306, 23, 'Keban'),
  (2307, 23, 'Kovancılar'),
  (2308, 23, 'Maden'),
  (2309, 23, 'Merkez'),
  (2310, 23, 'Palu'),
  (2311, 23, 'Sivrice');

-- Erzincan (9)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (2401, 24, 'Çayırlı'),
  (2402, 24, 'İliç'),
  (2403, 24, 'Kemah'),
  (2404, 24, 'Kemaliye'),
  (2405, 24, 'Merkez'),
  (2406, 24, 'Otlukbeli'),
  (2407, 24, 'Refahiye'),
  (2408, 24, 'Tercan'),
  (2409, 24, 'Üzümlü');

-- Erzurum (20)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (2501, 25, 'Aşkale'),
  (2502, 25, 'Aziziye'),
  (2503, 25, 'Çat'),
  (2504, 25, 'Hınıs'),
  (2505, 25, 'Horasan'),
  (2506, 25, 'İspir'),
  (2507, 25, 'Karaçoban'),
  (2508, 25, 'Karayazı'),
  (2509, 25, 'Köprüköy'),
  (2510, 25, 'Narman'),
  (2511, 25, 'Oltu'),
  (2512, 25, 'Olur'),
  (2513, 25, 'Palandöken'),
  (2514, 25, 'Pasinler'),
  (2515, 25, 'Pazaryolu'),
  (2516, 25, 'Şenkaya'),
  (2517, 25, 'Tekman'),
  (2518, 25, 'Tortum'),
  (2519, 25, 'Uzundere'),
  (2520, 25, 'Yakutiye');

-- Eskişehir (14)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (2601, 26, 'Alpu'),
  (2602, 26, 'Beylikova'),
  (2603, 26, 'Çifteler'),
  (2604, 26, 'Günyüzü'),
  (2605, 26, 'Han'),
  (2606, 26, 'İnönü'),
  (2607, 26, 'Mahmudiye'),
  (2608, 26, 'Mihalgazi'),
  (2609, 26, 'Mihalıççık'),
  (2610, 26, 'Odunpazarı'),
  (2611, 26, 'Sarıcakaya'),
  (2612, 26, 'Seyitgazi'),
  (2613, 26, 'Sivrihisar'),
  (2614, 26, 'Tepebaşı');

-- Gaziantep (9)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (2701, 27, 'Araban'),
  (2702, 27, 'İslahiye'),
  (2703, 27, 'Karkamış'),
  (2704, 27, 'Nizip'),
  (2705, 27, 'Nurdağı'),
  (2706, 27, 'Oğuzeli'),
  (2707, 27, 'Şahinbey'),
  (2708, 27, 'Şehitkamil'),
  (2709, 27, 'Yavuzeli');

-- Giresun (16)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (2801, 28, 'Alucra'),
  (2802, 28, 'Bulancak'),
  (2803, 28, 'Çamoluk'),
  (2804, 28, 'Çanakçı'),
  (2805, 28, 'Dereli'),
  (2806, 28, 'Doğankent'),
  (2807, 28, 'Espiye'),
  (2808, 28, 'Eynesil'),
  (2809, 28, 'Görele'),
  (2810, 28, 'Güce'),
  (2811, 28, 'Keşap'),
  (2812, 28, 'Merkez'),
  (2813, 28, 'Piraziz'),
  (2814, 28, 'Şebinkarahisar'),
  (2815, 28, 'Tirebolu'),
  (2816, 28, 'Yağlıdere');

-- Gümüşhane (6)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (2901, 29, 'Kelkit'),
  (2902, 29, 'Köse'),
  (2903, 29, 'Kürtün'),
  (2904, 29, 'Merkez'),
  (2905, 29, 'Şiran'),
  (2906, 29, 'Torul');

-- Hakkari (5)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (3001, 30, 'Çukurca'),
  (3002, 30, 'Derecik'),
  (3003, 30, 'Merkez'),
  (3004, 30, 'Şemdinli'),
  (3005, 30, 'Yüksekova');

-- Hatay (15)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (3101, 31, 'Altınözü'),
  (3102, 31, 'Antakya'),
  (3103, 31, 'Arsuz'),
  (3104, 31, 'Belen'),
  (3105, 31, 'Defne'),
  (3106, 31, 'Dörtyol'),
  (3107, 31, 'Erzin'),
  (3108, 31, 'Hassa'),
  (3109, 31, 'İskenderun'),
  (3110, 31, 'Kırıkhan'),
  (3111, 31, 'Kumlu'),
  (3112, 31, 'Payas'),
  (3113, 31, 'Reyhanlı'),
  (3114, 31, 'Samandağ'),
  (3115, 31, 'Yayladağı');

-- Isparta (13)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (3201, 32, 'Aksu'),
  (3202, 32, 'Atabey'),
  (3203, 32, 'Eğirdir'),
  (3204, 32, 'Gelendost'),
  (3205, 32, 'Gönen'),
  (3206, 32, 'Keçiborlu'),
  (3207, 32, 'Merkez'),
  (3208, 32, 'Senirkent'),
  (3209, 32, 'Sütçüler'),
  (3210, 32, 'Şarkikaraağaç'),
  (3211, 32, 'Uluborlu'),
  (3212, 32, 'Yalvaç'),
  (3213, 32, 'Yenişarbademli');

-- Mersin (13)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (3301, 33, 'Akdeniz'),
  (3302, 33, 'Anamur'),
  (3303, 33, 'Aydıncık'),
  (3304, 33, 'Bozyazı'),
  (3305, 33, 'Çamlıyayla'),
  (3306, 33, 'Erdemli'),
  (3307, 33, 'Gülnar'),
  (3308, 33, 'Mezitli'),
  (3309, 33, 'Mut'),
  (3310, 33, 'Silifke'),
  (3311, 33, 'Tarsus'),
  (3312, 33, 'Toroslar'),
  (3313, 33, 'Yenişehir');

-- İstanbul (39)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (3401, 34, 'Adalar'),
  (3402, 34, 'Arnavutköy'),
  (3403, 34, 'Ataşehir'),
  (3404, 34, 'Avcılar'),
  (3405, 34, 'Bağcılar'),
  (3406, 34, 'Bahçelievler'),
  (3407, 34, 'Bakırköy'),
  (3408, 34, 'Başakşehir'),
  (3409, 34, 'Bayrampaşa'),
  (3410, 34, 'Beşiktaş'),
  (3411, 34, 'Beykoz'),
  (3412, 34, 'Beylikdüzü'),
  (3413, 34, 'Beyoğlu'),
  (3414, 34, 'Büyükçekmece'),
  (3415, 34, 'Çatalca'),
  (3416, 34, 'Çekmeköy'),
  (3417, 34, 'Esenler'),
  (3418, 34, 'Esenyurt'),
  (3419, 34, 'Eyüpsultan'),
  (3420, 34, 'Fatih'),
  (3421, 34, 'Gaziosmanpaşa'),
  (3422, 34, 'Güngören'),
  (3423, 34, 'Kadıköy'),
  (3424, 34, 'Kağıthane'),
  (3425, 34, 'Kartal'),
  (3426, 34, 'Küçükçekmece'),
  (3427, 34, 'Maltepe'),
  (3428, 34, 'Pendik'),
  (3429, 34, 'Sancaktepe'),
  (3430, 34, 'Sarıyer'),
  (3431, 34, 'Silivri'),
  (3432, 34, 'Sultanbeyli'),
  (3433, 34, 'Sultangazi'),
  (3434, 34, 'Şile'),
  (3435, 34, 'Şişli'),
  (3436, 34, 'Tuzla'),
  (3437, 34, 'Ümraniye'),
  (3438, 34, 'Üsküdar'),
  (3439, 34, 'Zeytinburnu');

-- İzmir (30)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (3501, 35, 'Aliağa'),
  (3502, 35, 'Balçova'),
  (3503, 35, 'Bayındır'),
  (3504, 35, 'Bayraklı'),
  (3505, 35, 'Bergama'),
  (3506, 35, 'Beydağ'),
  (3507, 35, 'Bornova'),
  (3508, 35, 'Buca'),
  (3509, 35, 'Çeşme'),
  (3510, 35, 'Çiğli'),
  (3511, 35, 'Dikili'),
  (3512, 35, 'Foça'),
  (3513, 35, 'Gaziemir'),
  (3514, 35, 'Güzelbahçe'),
  (3515, 35, 'Karabağlar'),
  (3516, 35, 'Karaburun'),
  (3517, 35, 'Karşıyaka'),
  (3518, 35, 'Kemalpaşa'),
  (3519, 35, 'Kınık'),
  (3520, 35, 'Kiraz'),
  (3521, 35, 'Konak'),
  (3522, 35, 'Menderes'),
  (3523, 35, 'Menemen'),
  (3524, 35, 'Narlıdere'),
  (3525, 35, 'Ödemiş'),
  (3526, 35, 'Seferihisar'),
  (3527, 35, 'Selçuk'),
  (3528, 35, 'Tire'),
  (3529, 35, 'Torbalı'),
  (3530, 35, 'Urla');

-- Kars (8)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (3601, 36, 'Akyaka'),
  (3602, 36, 'Arpaçay'),
  (3603, 36, 'Digor'),
  (3604, 36, 'Kağızman'),
  (3605, 36, 'Merkez'),
  (3606, 36, 'Sarıkamış'),
  (3607, 36, 'Selim'),
  (3608, 36, 'Susuz');

-- Kastamonu (20)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (3701, 37, 'Abana'),
  (3702, 37, 'Ağlı'),
  (3703, 37, 'Araç'),
  (3704, 37, 'Azdavay'),
  (3705, 37, 'Bozkurt'),
  (3706, 37, 'Cide'),
  (3707, 37, 'Çatalzeytin'),
  (3708, 37, 'Daday'),
  (3709, 37, 'Devrekani'),
  (3710, 37, 'Doğanyurt'),
  (3711, 37, 'Hanönü'),
  (3712, 37, 'İhsangazi'),
  (3713, 37, 'İnebolu'),
  (3714, 37, 'Küre'),
  (3715, 37, 'Merkez'),
  (3716, 37, 'Pınarbaşı'),
  (3717, 37, 'Seydiler'),
  (3718, 37, 'Şenpazar'),
  (3719, 37, 'Taşköprü'),
  (3720, 37, 'Tosya');

-- Kayseri (16)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (3801, 38, 'Akkışla'),
  (3802, 38, 'Bünyan'),
  (3803, 38, 'Develi'),
  (3804, 38, 'Felahiye'),
  (3805, 38, 'Hacılar'),
  (3806, 38, 'İncesu'),
  (3807, 38, 'Kocasinan'),
  (3808, 38, 'Melikgazi'),
  (3809, 38, 'Özvatan'),
  (3810, 38, 'Pınarbaşı'),
  (3811, 38, 'Sarıoğlan'),
  (3812, 38, 'Sarız'),
  (3813, 38, 'Talas'),
  (3814, 38, 'Tomarza'),
  (3815, 38, 'Yahyalı'),
  (3816, 38, 'Yeşilhisar');

-- Kırklareli (8)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (3901, 39, 'Babaeski'),
  (3902, 39, 'Demirköy'),
  (3903, 39, 'Kofçaz'),
  (3904, 39, 'Lüleburgaz'),
  (3905, 39, 'Merkez'),
  (3906, 39, 'Pehlivanköy'),
  (3907, 39, 'Pınarhisar'),
  (3908, 39, 'Vize');

-- Kırşehir (7)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (4001, 40, 'Akçakent'),
  (4002, 40, 'Akpınar'),
  (4003, 40, 'Boztepe'),
  (4004, 40, 'Çiçekdağı'),
  (4005, 40, 'Kaman'),
  (4006, 40, 'Merkez'),
  (4007, 40, 'Mucur');

-- Kocaeli (12)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (4101, 41, 'Başiskele'),
  (4102, 41, 'Çayırova'),
  (4103, 41, 'Darıca'),
  (4104, 41, 'Derince'),
  (4105, 41, 'Dilovası'),
  (4106, 41, 'Gebze'),
  (4107, 41, 'Gölcük'),
  (4108, 41, 'İzmit'),
  (4109, 41, 'Kandıra'),
  (4110, 41, 'Karamürsel'),
  (4111, 41, 'Kartepe'),
  (4112, 41, 'Körfez');

-- Konya (31)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (4201, 42, 'Ahırlı'),
  (4202, 42, 'Akören'),
  (4203, 42, 'Akşehir'),
  (4204, 42, 'Altınekin'),
  (4205, 42, 'Beyşehir'),
  (4206, 42, 'Bozkır'),
  (4207, 42, 'Cihanbeyli'),
  (4208, 42, 'Çeltik'),
  (4209, 42, 'Çumra'),
  (4210, 42, 'Derbent'),
  (4211, 42, 'Derebucak'),
  (4212, 42, 'Doğanhisar'),
  (4213, 42, 'Emirgazi'),
  (4214, 42, 'Ereğli'),
  (4215, 42, 'Güneysınır'),
  (4216, 42, 'Hadim'),
  (4217, 42, 'Halkapınar'),
  (4218, 42, 'Hüyük'),
  (4219, 42, 'Ilgın'),
  (4220, 42, 'Kadınhanı'),
  (4221, 42, 'Karapınar'),
  (4222, 42, 'Karatay'),
  (4223, 42, 'Kulu'),
  (4224, 42, 'Meram'),
  (4225, 42, 'Sarayönü'),
  (4226, 42, 'Selçuklu'),
  (4227, 42, 'Seydişehir'),
  (4228, 42, 'Taşkent'),
  (4229, 42, 'Tuzlukçu'),
  (4230, 42, 'Yalıhüyük'),
  (4231, 42, 'Yunak');

-- Kütahya (13)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (4301, 43, 'Altıntaş'),
  (4302, 43, 'Aslanapa'),
  (4303, 43, 'Çavdarhisar'),
  (4304, 43, 'Domaniç'),
  (4305, 43, 'Dumlupınar'),
  (4306, 43, 'Emet'),
  (4307, 43, 'Gediz'),
  (4308, 43, 'Hisarcık'),
  (4309, 43, 'Merkez'),
  (4310, 43, 'Pazarlar'),
  (4311, 43, 'Simav'),
  (4312, 43, 'Şaphane'),
  (4313, 43, 'Tavşanlı');

-- Malatya (13)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (4401, 44, 'Akçadağ'),
  (4402, 44, 'Arapgir'),
  (4403, 44, 'Arguvan'),
  (4404, 44, 'Battalgazi'),
  (4405, 44, 'Darende'),
  (4406, 44, 'Doğanşehir'),
  (4407, 44, 'Doğanyol'),
  (4408, 44, 'Hekimhan'),
  (4409, 44, 'Kale'),
  (4410, 44, 'Kuluncak'),
  (4411, 44, 'Pütürge'),
  (4412, 44, 'Yazıhan'),
  (4413, 44, 'Yeşilyurt');

-- Manisa (17)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (4501, 45, 'Ahmetli'),
  (4502, 45, 'Akhisar'),
  (4503, 45, 'Alaşehir'),
  (4504, 45, 'Demirci'),
  (4505, 45, 'Gölmarmara'),
  (4506, 45, 'Gördes'),
  (4507, 45, 'Kırkağaç'),
  (4508, 45, 'Köprübaşı'),
  (4509, 45, 'Kula'),
  (4510, 45, 'Salihli'),
  (4511, 45, 'Sarıgöl'),
  (4512, 45, 'Saruhanlı'),
  (4513, 45, 'Selendi'),
  (4514, 45, 'Soma'),
  (4515, 45, 'Şehzadeler'),
  (4516, 45, 'Turgutlu'),
  (4517, 45, 'Yunusemre');

-- Kahramanmaraş (11)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (4601, 46, 'Afşin'),
  (4602, 46, 'Andırın'),
  (4603, 46, 'Çağlayancerit'),
  (4604, 46, 'Dulkadiroğlu'),
  (4605, 46, 'Ekinözü'),
  (4606, 46, 'Elbistan'),
  (4607, 46, 'Göksun'),
  (4608, 46, 'Nurhak'),
  (4609, 46, 'Onikişubat'),
  (4610, 46, 'Pazarcık'),
  (4611, 46, 'Türkoğlu');

-- Mardin (10)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (4701, 47, 'Artuklu'),
  (4702, 47, 'Dargeçit'),
  (4703, 47, 'Derik'),
  (4704, 47, 'Kızıltepe'),
  (4705, 47, 'Mazıdağı'),
  (4706, 47, 'Midyat'),
  (4707, 47, 'Nusaybin'),
  (4708, 47, 'Ömerli'),
  (4709, 47, 'Savur'),
  (4710, 47, 'Yeşilli');

-- Muğla (13)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (4801, 48, 'Bodrum'),
  (4802, 48, 'Dalaman'),
  (4803, 48, 'Datça'),
  (4804, 48, 'Fethiye'),
  (4805, 48, 'Kavaklıdere'),
  (4806, 48, 'Köyceğiz'),
  (4807, 48, 'Marmaris'),
  (4808, 48, 'Menteşe'),
  (4809, 48, 'Milas'),
  (4810, 48, 'Ortaca'),
  (4811, 48, 'Seydikemer'),
  (4812, 48, 'Ula'),
  (4813, 48, 'Yatağan');

-- Muş (6)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (4901, 49, 'Bulanık'),
  (4902, 49, 'Hasköy'),
  (4903, 49, 'Korkut'),
  (4904, 49, 'Malazgirt'),
  (4905, 49, 'Merkez'),
  (4906, 49, 'Varto');

-- Nevşehir (8)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (5001, 50, 'Acıgöl'),
  (5002, 50, 'Avanos'),
  (5003, 50, 'Derinkuyu'),
  (5004, 50, 'Gülşehir'),
  (5005, 50, 'Hacıbektaş'),
  (5006, 50, 'Kozaklı'),
  (5007, 50, 'Merkez'),
  (5008, 50, 'Ürgüp');

-- Niğde (6)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (5101, 51, 'Altunhisar'),
  (5102, 51, 'Bor'),
  (5103, 51, 'Çamardı'),
  (5104, 51, 'Çiftlik'),
  (5105, 51, 'Merkez'),
  (5106, 51, 'Ulukışla');

-- Ordu (19)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (5201, 52, 'Akkuş'),
  (5202, 52, 'Altınordu'),
  (5203, 52, 'Aybastı'),
  (5204, 52, 'Çamaş'),
  (5205, 52, 'Çatalpınar'),
  (5206, 52, 'Çaybaşı'),
  (5207, 52, 'Fatsa'),
  (5208, 52, 'Gölköy'),
  (5209, 52, 'Gülyalı'),
  (5210, 52, 'Gürgentepe'),
  (5211, 52, 'İkizce'),
  (5212, 52, 'Kabadüz'),
  (5213, 52, 'Kabataş'),
  (5214, 52, 'Korgan'),
  (5215, 52, 'Kumru'),
  (5216, 52, 'Mesudiye'),
  (5217, 52, 'Perşembe'),
  (5218, 52, 'Ulubey'),
  (5219, 52, 'Ünye');

-- Rize (12)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (5301, 53, 'Ardeşen'),
  (5302, 53, 'Çamlıhemşin'),
  (5303, 53, 'Çayeli'),
  (5304, 53, 'Derepazarı'),
  (5305, 53, 'Fındıklı'),
  (5306, 53, 'Güneysu'),
  (5307, 53, 'Hemşin'),
  (5308, 53, 'İkizdere'),
  (5309, 53, 'İyidere'),
  (5310, 53, 'Kalkandere'),
  (5311, 53, 'Merkez'),
  (5312, 53, 'Pazar');

-- Sakarya (16)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (5401, 54, 'Adapazarı'),
  (5402, 54, 'Akyazı'),
  (5403, 54, 'Arifiye'),
  (5404, 54, 'Erenler'),
  (5405, 54, 'Ferizli'),
  (5406, 54, 'Geyve'),
  (5407, 54, 'Hendek'),
  (5408, 54, 'Karapürçek'),
  (5409, 54, 'Karasu'),
  (5410, 54, 'Kaynarca'),
  (5411, 54, 'Kocaali'),
  (5412, 54, 'Pamukova'),
  (5413, 54, 'Sapanca'),
  (5414, 54, 'Serdivan'),
  (5415, 54, 'Söğütlü'),
  (5416, 54, 'Taraklı');

-- Samsun (17)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (5501, 55, 'Alaçam'),
  (5502, 55, 'Asarcık'),
  (5503, 55, 'Atakum'),
  (5504, 55, 'Ayvacık'),
  (5505, 55, 'Bafra'),
  (5506, 55, 'Canik'),
  (5507, 55, 'Çarşamba'),
  (5508, 55, 'Havza'),
  (5509, 55, 'İlkadım'),
  (5510, 55, 'Kavak'),
  (5511, 55, 'Ladik'),
  (5512, 55, 'Ondokuzmayıs'),
  (5513, 55, 'Salıpazarı'),
  (5514, 55, 'Tekkeköy'),
  (5515, 55, 'Terme'),
  (5516, 55, 'Vezirköprü'),
  (5517, 55, 'Yakakent');

-- Siirt (7)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (5601, 56, 'Baykan'),
  (5602, 56, 'Eruh'),
  (5603, 56, 'Kurtalan'),
  (5604, 56, 'Merkez'),
  (5605, 56, 'Pervari'),
  (5606, 56, 'Şirvan'),
  (5607, 56, 'Tillo');

-- Sinop (9)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (5701, 57, 'Ayancık'),
  (5702, 57, 'Boyabat'),
  (5703, 57, 'Dikmen'),
  (5704, 57, 'Durağan'),
  (5705, 57, 'Erfelek'),
  (5706, 57, 'Gerze'),
  (5707, 57, 'Merkez'),
  (5708, 57, 'Saraydüzü'),
  (5709, 57, 'Türkeli');

-- Sivas (17)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (5801, 58, 'Akıncılar'),
  (5802, 58, 'Altınyayla'),
  (5803, 58, 'Divriği'),
  (5804, 58, 'Doğanşar'),
  (5805, 58, 'Gemerek'),
  (5806, 58, 'Gölova'),
  (5807, 58, 'Gürün'),
  (5808, 58, 'Hafik'),
  (5809, 58, 'İmranlı'),
  (5810, 58, 'Kangal'),
  (5811, 58, 'Koyulhisar'),
  (5812, 58, 'Merkez'),
  (5813, 58, 'Suşehri'),
  (5814, 58, 'Şarkışla'),
  (5815, 58, 'Ulaş'),
  (5816, 58, 'Yıldızeli'),
  (5817, 58, 'Zara');

-- Tekirdağ (11)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (5901, 59, 'Çerkezköy'),
  (5902, 59, 'Çorlu'),
  (5903, 59, 'Ergene'),
  (5904, 59, 'Hayrabolu'),
  (5905, 59, 'Kapaklı'),
  (5906, 59, 'Malkara'),
  (5907, 59, 'Marmaraereğlisi'),
  (5908, 59, 'Muratlı'),
  (5909, 59, 'Saray'),
  (5910, 59, 'Süleymanpaşa'),
  (5911, 59, 'Şarköy');

-- Tokat (12)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (6001, 60, 'Almus'),
  (6002, 60, 'Artova'),
  (6003, 60, 'Başçiftlik'),
  (6004, 60, 'Erbaa'),
  (6005, 60, 'Merkez'),
  (6006, 60, 'Niksar'),
  (6007, 60, 'Pazar'),
  (6008, 60, 'Reşadiye'),
  (6009, 60, 'Sulusaray'),
  (6010, 60, 'Turhal'),
  (6011, 60, 'Yeşilyurt'),
  (6012, 60, 'Zile');

-- Trabzon (18)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (6101, 61, 'Akçaabat'),
  (6102, 61, 'Araklı'),
  (6103, 61, 'Arsin'),
  (6104, 61, 'Beşikdüzü'),
  (6105, 61, 'Çarşıbaşı'),
  (6106, 61, 'Çaykara'),
  (6107, 61, 'Dernekpazarı'),
  (6108, 61, 'Düzköy'),
  (6109, 61, 'Hayrat'),
  (6110, 61, 'Köprübaşı'),
  (6111, 61, 'Maçka'),
  (6112, 61, 'Of'),
  (6113, 61, 'Ortahisar'),
  (6114, 61, 'Sürmene'),
  (6115, 61, 'Şalpazarı'),
  (6116, 61, 'Tonya'),
  (6117, 61, 'Vakfıkebir'),
  (6118, 61, 'Yomra');

-- Tunceli (8)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (6201, 62, 'Çemişgezek'),
  (6202, 62, 'Hozat'),
  (6203, 62, 'Mazgirt'),
  (6204, 62, 'Merkez'),
  (6205, 62, 'Nazımiye'),
  (6206, 62, 'Ovacık'),
  (6207, 62, 'Pertek'),
  (6208, 62, 'Pülümür');

-- Şanlıurfa (13)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (6301, 63, 'Akçakale'),
  (6302, 63, 'Birecik'),
  (6303, 63, 'Bozova'),
  (6304, 63, 'Ceylanpınar'),
  (6305, 63, 'Eyyübiye'),
  (6306, 63, 'Halfeti'),
  (6307, 63, 'Haliliye'),
  (6308, 63, 'Harran'),
  (6309, 63, 'Hilvan'),
  (6310, 63, 'Karaköprü'),
  (6311, 63, 'Siverek'),
  (6312, 63, 'Suruç'),
  (6313, 63, 'Viranşehir');

-- Uşak (6)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (6401, 64, 'Banaz'),
  (6402, 64, 'Eşme'),
  (6403, 64, 'Karahallı'),
  (6404, 64, 'Merkez'),
  (6405, 64, 'Sivaslı'),
  (6406, 64, 'Ulubey');

-- Van (13)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (6501, 65, 'Bahçesaray'),
  (6502, 65, 'Başkale'),
  (6503, 65, 'Çaldıran'),
  (6504, 65, 'Çatak'),
  (6505, 65, 'Edremit'),
  (6506, 65, 'Erciş'),
  (6507, 65, 'Gevaş'),
  (6508, 65, 'Gürpınar'),
  (6509, 65, 'İpekyolu'),
  (6510, 65, 'Muradiye'),
  (6511, 65, 'Özalp'),
  (6512, 65, 'Saray'),
  (6513, 65, 'Tuşba');

-- Yozgat (14)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (6601, 66, 'Akdağmadeni'),
  (6602, 66, 'Aydıncık'),
  (6603, 66, 'Boğazlıyan'),
  (6604, 66, 'Çandır'),
  (6605, 66, 'Çayıralan'),
  (6606, 66, 'Çekerek'),
  (6607, 66, 'Kadışehri'),
  (6608, 66, 'Merkez'),
  (6609, 66, 'Saraykent'),
  (6610, 66, 'Sarıkaya'),
  (6611, 66, 'Sorgun'),
  (6612, 66, 'Şefaatli'),
  (6613, 66, 'Yenifakılı'),
  (6614, 66, 'Yerköy');

-- Zonguldak (8)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (6701, 67, 'Alaplı'),
  (6702, 67, 'Çaycuma'),
  (6703, 67, 'Devrek'),
  (6704, 67, 'Ereğli'),
  (6705, 67, 'Gökçebey'),
  (6706, 67, 'Kilimli'),
  (6707, 67, 'Kozlu'),
  (6708, 67, 'Merkez');

-- Aksaray (8)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (6801, 68, 'Ağaçören'),
  (6802, 68, 'Eskil'),
  (6803, 68, 'Gülağaç'),
  (6804, 68, 'Güzelyurt'),
  (6805, 68, 'Merkez'),
  (6806, 68, 'Ortaköy'),
  (6807, 68, 'Sarıyahşi'),
  (6808, 68, 'Sultanhanı');

-- Bayburt (3)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (6901, 69, 'Aydıntepe'),
  (6902, 69, 'Demirözü'),
  (6903, 69, 'Merkez');

-- Karaman (6)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (7001, 70, 'Ayrancı'),
  (7002, 70, 'Başyayla'),
  (7003, 70, 'Ermenek'),
  (7004, 70, 'Kazımkarabekir'),
  (7005, 70, 'Merkez'),
  (7006, 70, 'Sarıveliler');

-- Kırıkkale (9)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (7101, 71, 'Bahşılı'),
  (7102, 71, 'Balışeyh'),
  (7103, 71, 'Çelebi'),
  (7104, 71, 'Delice'),
  (7105, 71, 'Karakeçili'),
  (7106, 71, 'Keskin'),
  (7107, 71, 'Merkez'),
  (7108, 71, 'Sulakyurt'),
  (7109, 71, 'Yahşihan');

-- Batman (6)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (7201, 72, 'Beşiri'),
  (7202, 72, 'Gercüş'),
  (7203, 72, 'Hasankeyf'),
  (7204, 72, 'Kozluk'),
  (7205, 72, 'Merkez'),
  (7206, 72, 'Sason');

-- Şırnak (7)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (7301, 73, 'Beytüşşebap'),
  (7302, 73, 'Cizre'),
  (7303, 73, 'Güçlükonak'),
  (7304, 73, 'İdil'),
  (7305, 73, 'Merkez'),
  (7306, 73, 'Silopi'),
  (7307, 73, 'Uludere');

-- Bartın (4)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (7401, 74, 'Amasra'),
  (7402, 74, 'Kurucaşile'),
  (7403, 74, 'Merkez'),
  (7404, 74, 'Ulus');

-- Ardahan (6)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (7501, 75, 'Çıldır'),
  (7502, 75, 'Damal'),
  (7503, 75, 'Göle'),
  (7504, 75, 'Hanak'),
  (7505, 75, 'Merkez'),
  (7506, 75, 'Posof');

-- Iğdır (4)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (7601, 76, 'Aralık'),
  (7602, 76, 'Karakoyunlu'),
  (7603, 76, 'Merkez'),
  (7604, 76, 'Tuzluca');

-- Yalova (6)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (7701, 77, 'Altınova'),
  (7702, 77, 'Armutlu'),
  (7703, 77, 'Çınarcık'),
  (7704, 77, 'Çiftlikköy'),
  (7705, 77, 'Merkez'),
  (7706, 77, 'Termal');

-- Karabük (6)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (7801, 78, 'Eflani'),
  (7802, 78, 'Eskipazar'),
  (7803, 78, 'Merkez'),
  (7804, 78, 'Ovacık'),
  (7805, 78, 'Safranbolu'),
  (7806, 78, 'Yenice');

-- Kilis (4)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (7901, 79, 'Elbeyli'),
  (7902, 79, 'Merkez'),
  (7903, 79, 'Musabeyli'),
  (7904, 79, 'Polateli');

-- Osmaniye (7)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (8001, 80, 'Bahçe'),
  (8002, 80, 'Düziçi'),
  (8003, 80, 'Hasanbeyli'),
  (8004, 80, 'Kadirli'),
  (8005, 80, 'Merkez'),
  (8006, 80, 'Sumbas'),
  (8007, 80, 'Toprakkale');

-- Düzce (8)
INSERT IGNORE INTO A_ILCE (T_ILCEID, T_PLAKA, T_ILCEADI) VALUES
  (8101, 81, 'Akçakoca'),
  (8102, 81, 'Cumayeri'),
  (8103, 81, 'Çilimli'),
  (8104, 81, 'Gölyaka'),
  (8105, 81, 'Gümüşova'),
  (8106, 81, 'Kaynaşlı'),
  (8107, 81, 'Merkez'),
  (8108, 81, 'Yığılca');
