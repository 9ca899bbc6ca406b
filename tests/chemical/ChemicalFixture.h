/*
 * Gives the chemical form tests a database with the chemical procedures registered, short helpers
 * that insert master records through those procedures, and a way to watch procedure calls. A
 * watched procedure still does its work; its parameters are noted in a list the test reads
 * afterwards. The catalogue is shared by the whole process, so tear-down puts the original
 * definitions back.
 */
#pragma once
// The chemical forms on a company database that has their tables.
#include "chemical/db/ChemicalDatabase.h"
#include "core/db/Procedures.h"
#include "tests/textile/TextileFixture.h"

#include <map>
#include <memory>

namespace {
class ChemicalFixture : public TextileFixture {
protected:
    void SetUp() override {
        // Comes before the base set-up, so the chemical part is already registered when that runs.
        RegisterChemicalDatabase();
        TextileFixture::SetUp();
    }
    void TearDown() override {
        // The spies hold a pointer to this fixture and would be called after its end if they
        // stayed registered.
        for (const auto &[name, original] : fSpied)
            TProcCatalogue::Company().Register(*original);
        fSpied.clear();
        TextileFixture::TearDown();
    }
    // From now on every call of the procedure records, per parameter named,
    // "-" when the caller left it unset and its value otherwise.
    void Spy(const QString &AProc, const QStringList &AParams) {
        auto original = TProcCatalogue::Company().FindShared(AProc);
        ASSERT_TRUE(original);
        // A second Spy on the same name keeps the first entry, so tear-down still restores the
        // real procedure.
        fSpied.emplace(AProc, original);
        TProcDef spy = *original;
        spy.Body = [this, original, AParams](TProcContext &ctx) {
            QStringList seen;
            for (const QString &p : AParams)
                seen << (ctx.IsUnset(p) ? QStringLiteral("-") : ctx.Str(p));
            // With two parameters, the first unset and the second 5, the entry is "-|5".
            calls << seen.join('|');
            original->Body(ctx);
        };
        TProcCatalogue::Company().Register(spy);
    }
    qint64 AddGroup(const QString &AName) {
        return CallProc(*conn, "SP_KIMYA_ISLEM_GRUP_MAIN_INSERT;1", {{"@GRUPADI", AName}});
    }
    qint64 AddType(qint64 AGroup, const QString &AName) {
        return CallProc(*conn, "SP_KIMYA_ISLEM_GRUP_DETAY_INSERT;1",
                        {{"@ISLEMGRUPID", AGroup}, {"@ISLEMTIPI", AName}});
    }
    qint64 AddPerson(const QString &AName, qint64 AGroup = 0) {
        // Without a group the parameter is left out altogether, not sent as 0.
        if (!AGroup)
            return CallProc(*conn, "SP_KIMYA_SORUMLU_TANIM_INSERT;1",
                            {{"@ADISOYADI", AName}, {"@AKTIF", true}});
        return CallProc(*conn, "SP_KIMYA_SORUMLU_TANIM_INSERT;1",
                        {{"@ADISOYADI", AName}, {"@AKTIF", true}, {"@ISLEMGRUPID", AGroup}});
    }
    // The types of a group in the order of its list.
    QStringList Types(qint64 AGroup) {
        TQuery q(conn.get());
        q.SetSQL(
            "SELECT ISLEMTIPI FROM TBL_KIMYA_ISLEM_GRUP_DETAY WHERE ISLEMGRUPID = ? ORDER BY ID");
        q.AddValue(AGroup);
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.FieldByName("ISLEMTIPI").AsString();
        return rows;
    }

    QStringList calls;

private:
    std::map<QString, std::shared_ptr<const TProcDef>> fSpied;
};
} // namespace
