#pragma once

// The product promotions' tables and the check a sales document asks of them
// ("SP_POS_PROMOSYON_URUN_SATIS_KONTROL;1").
void RegisterPromosyonDatabase();
