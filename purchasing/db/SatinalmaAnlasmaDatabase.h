#pragma once

// The purchasing agreements of suppliers: TBL_SATINALMA_ANLASMA_MAIN with its
// LIST, BROWSE, INSERT, UPDATE and DELETE procedures, and
// "SP_SATINALMA_ANLASMA_MAIN_KONTROL;1":
// the purchase agreements of an account valid on a document's date (and of
// its payment kind, when given), the one that started last first.
void RegisterSatinalmaAnlasmaDatabase();
