#pragma once
// The invoice form with textile models to enter by model (see
// TextileModelFixture.h).
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"
#include "documents/common/LineArithmetic.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "tests/documents/FaturaSaveFixture.h"
#include "tests/documents/TextileModelFixture.h"
#include "textile/ModelStokMiktar.h"

#include <QComboBox>
#include <QLineEdit>

class FaturaModelDb : public TextileModelsOn<FaturaSaveDb> {
protected:
    void SetUp() override {
        FaturaSaveDb::SetUp();
        SetUpModels();
    }
};
