/*
 * Checks three tables of countries, one per language, and the country list that is joined from
 * them. The tables are first compared with literal code lists for their order, then with the
 * English table for equal codes, then with a few rows of known values. The last test covers the
 * joined list, where a country appears when it has a table row and the phone library supports it.
 * Codes are the key throughout: rows are looked up by their lower-case two-letter code.
 */
#include <gtest/gtest.h>
#include <QSet>

#include "shared/countries/countries.h"
#include "shared/countries/country_list.h"

using namespace shared;

namespace {

// Row order and repeated codes are kept, so comparing the result with a literal list checks the
// order of a table as well as its contents.
QStringList codes(const QList<CountryRow>& rows) {
    QStringList result;
    for (const auto& row : rows) result << row.alpha2;
    return result;
}

// The separator is a comma and a space. The long lists are adjacent literals that the compiler
// joins, so each piece except the last must end with ", " or two codes would run together into one
// entry.
QStringList split(const char* text) { return QString::fromLatin1(text).split(QStringLiteral(", ")); }

}  // namespace

// The orders differ because the names do. For example, "cv" follows "bi" in the English list but
// "ca" in the Romanian one, and "ss" follows "za" in English but "sd" in Romanian. A table sorted
// again by code, or copied from another language, fails here.
TEST(CountriesTest, TablesKeepTheirOwnOrders) {
    const QStringList en = split(
        "af, al, dz, ad, ao, ag, ar, am, au, at, az, bs, bh, bd, bb, by, be, bz, bj, bt, bo, ba, bw, br, bn, bg, bf, "
        "bi, cv, kh, cm, ca, cf, td, cl, cn, co, km, cg, cd, cr, ci, hr, cu, cy, cz, dk, dj, dm, do, ec, eg, sv, gq, "
        "er, ee, sz, et, fj, fi, fr, ga, gm, ge, de, gh, gr, gd, gt, gn, gw, gy, ht, hn, hu, is, in, id, ir, iq, ie, "
        "il, it, jm, jp, jo, kz, ke, ki, kp, kr, kw, kg, la, lv, lb, ls, lr, ly, li, lt, lu, mg, mw, my, mv, ml, mt, "
        "mh, mr, mu, mx, fm, md, mc, mn, me, ma, mz, mm, na, nr, np, nl, nz, ni, ne, ng, mk, no, om, pk, pw, pa, pg, "
        "py, pe, ph, pl, pt, qa, ro, ru, rw, kn, lc, vc, ws, sm, st, sa, sn, rs, sc, sl, sg, sk, si, sb, so, za, ss, "
        "es, lk, sd, sr, se, ch, sy, tj, tz, th, tl, tg, to, tt, tn, tr, tm, tv, ug, ua, ae, gb, us, uy, uz, vu, ve, "
        "vn, ye, zm, zw");
    const QStringList ro = split(
        "af, al, dz, ad, ao, ag, ar, am, au, at, az, bs, bh, bd, bb, by, be, bz, bj, bt, bo, ba, bw, br, bn, bg, bf, "
        "bi, kh, cm, ca, cv, cf, td, cl, cn, co, km, cg, cd, cr, ci, hr, cu, cy, cz, dk, dj, dm, do, ec, eg, sv, gq, "
        "er, ee, sz, et, fj, fi, fr, ga, gm, ge, de, gh, gr, gd, gt, gn, gw, gy, ht, hn, hu, is, in, id, ir, iq, ie, "
        "il, it, jm, jp, jo, kz, ke, ki, kp, kr, kw, kg, la, lv, lb, ls, lr, ly, li, lt, lu, mk, mg, mw, my, mv, ml, "
        "mt, mh, mr, mu, mx, fm, md, mc, mn, me, ma, mz, mm, na, nr, np, nl, nz, ni, ne, ng, no, om, pk, pw, pa, pg, "
        "py, pe, ph, pl, pt, qa, ro, ru, rw, kn, lc, vc, ws, sm, st, sa, sn, rs, sc, sl, sg, sk, si, sb, so, za, es, "
        "lk, sd, ss, sr, se, ch, sy, tj, tz, th, tl, tg, to, tt, tn, tr, tm, tv, ug, ua, ae, gb, us, uy, uz, vu, ve, "
        "vn, ye, zm, zw");
    const QStringList ru = split(
        "au, at, az, al, dz, ao, ad, ag, ar, am, af, bs, bd, bb, bh, bz, by, be, bj, bg, bo, ba, bw, br, bn, bf, bi, "
        "bt, vu, gb, hu, ve, tl, vn, ga, ht, gy, gm, gh, gt, gn, gw, de, hn, gd, gr, ge, dk, dj, dm, do, cd, eg, zm, "
        "zw, il, in, id, jo, iq, ir, ie, is, es, it, ye, cv, kz, kh, cm, ca, qa, ke, cy, kg, ki, kp, cn, co, km, cr, "
        "ci, cu, kw, la, lv, ls, lr, lb, ly, lt, li, lu, mu, mr, mg, mk, mw, my, ml, mv, mt, ma, mh, mx, fm, mz, md, "
        "mc, mn, mm, na, nr, np, ne, ng, nl, ni, nz, no, ae, om, pk, pw, pa, pg, py, pe, pl, pt, cg, kr, ru, rw, ro, "
        "sv, ws, sm, st, sa, sz, sc, sn, vc, kn, lc, rs, sg, sy, sk, si, sb, so, sd, sr, us, sl, tj, th, tz, tg, to, "
        "tt, tv, tn, tm, tr, ug, uz, ua, uy, fj, ph, fi, fr, hr, cf, td, me, cz, cl, ch, se, lk, ec, gq, er, ee, et, "
        "za, ss, jm, jp");
    EXPECT_EQ(codes(countriesEn()), en);
    EXPECT_EQ(codes(countriesRo()), ro);
    EXPECT_EQ(codes(countriesRu()), ru);
}

TEST(CountriesTest, TablesAgreeOnCodesAndHoldEachCountryOnce) {
    // The pointers walk the tables in place, without copying a list for each language.
    for (const auto* rows : {&countriesEn(), &countriesRo(), &countriesRu()}) {
        // With 193 rows, no repeated code and each code found in the English table, every table
        // must hold the same set of countries. A wrong count ends the test here, before the row
        // checks.
        ASSERT_EQ(rows->size(), 193);
        QSet<int> ids;
        QSet<QString> alpha2;
        for (const auto& row : *rows) {
            ids.insert(row.id);
            alpha2.insert(row.alpha2);
            // Lookup is case sensitive, so a code stored in upper case could not be found by its
            // lower-case form.
            EXPECT_EQ(row.alpha2, row.alpha2.toLower());
            EXPECT_EQ(row.alpha3, row.alpha3.toLower());
            EXPECT_FALSE(row.name.isEmpty());
            // Rows stand at different places in each table, so the English partner is found by
            // code and not by index. For the English table itself this finds the row again, or an
            // earlier one if the code is repeated.
            const CountryRow* english = findCountryRow(countriesEn(), row.alpha2);
            ASSERT_NE(english, nullptr);
            EXPECT_EQ(english->id, row.id);
            EXPECT_EQ(english->alpha3, row.alpha3);
        }
        // Sets drop repeats: 193 rows with one id used twice would leave 192 here.
        EXPECT_EQ(ids.size(), 193);
        EXPECT_EQ(alpha2.size(), 193);
    }
}

// Spot checks of whole rows. The id and the three-letter code are read from the English row alone,
// since the test above holds them equal in the other tables.
TEST(CountriesTest, RowsCarryTheirCodesAndNames) {
    struct Case {
        const char* alpha2;
        int id;
        const char* alpha3;
        const char* en;
        const char* ro;
        const char* ru;
    };
    const Case cases[] = {
        {"md", 498, "mda", "Moldova, Republic of", "Republica Moldova", "Молдавия"},
        {"af", 4, "afg", "Afghanistan", "Afganistan", "Афганистан"},
        {"gb", 826, "gbr", "United Kingdom of Great Britain and Northern Ireland", "Regatul Unit", "Великобритания"},
        {"ci", 384, "civ", "Côte d'Ivoire", "Coasta de Fildeș", "Кот-д’Ивуар"},
        {"pg", 598, "png", "Papua New Guinea", "Papua Noua Guinee", "Папуа — Новая Гвинея"},
        {"bo", 68, "bol", "Bolivia (Plurinational State of)", "Bolivia", "Боливия"},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.alpha2);
        const CountryRow* en = findCountryRow(countriesEn(), code);
        const CountryRow* ro = findCountryRow(countriesRo(), code);
        const CountryRow* ru = findCountryRow(countriesRu(), code);
        // A null row ends the test before the lines below read through it.
        ASSERT_TRUE(en && ro && ru) << c.alpha2;
        EXPECT_EQ(en->id, c.id) << c.alpha2;
        EXPECT_EQ(en->alpha3, QString::fromLatin1(c.alpha3));
        // Names need UTF-8: the "ô" in "Côte d'Ivoire" is two bytes there, and fromLatin1 would
        // turn them into two characters. The codes are plain ASCII, so either reading suits them.
        EXPECT_EQ(en->name, QString::fromUtf8(c.en));
        EXPECT_EQ(ro->name, QString::fromUtf8(c.ro));
        EXPECT_EQ(ru->name, QString::fromUtf8(c.ru));
    }
    EXPECT_EQ(findCountryRow(countriesEn(), QStringLiteral("MD")), nullptr);  // codes are lower case
    EXPECT_EQ(findCountryRow(countriesEn(), QStringLiteral("pr")), nullptr);  // a territory
    EXPECT_EQ(findCountryRow(countriesEn(), QStringLiteral("xk")), nullptr);  // outside the UN
}

TEST(CountryListTest, FilledFromThePhoneLibraryAndJoinedWithTheTables) {
    const QList<CountryViewItem> countries = buildCountryList();
    // The lower bound is loose because the length depends on which regions the phone library
    // supports. The upper bound is firm: one item for each table row at most.
    ASSERT_GT(countries.size(), 180);
    EXPECT_LE(countries.size(), 193);
    EXPECT_EQ(countries.first().alpha2, QStringLiteral("af"));  // English table order

    // Gives a pointer into `countries`, valid while that list lives unchanged, or null when the
    // code is absent.
    const auto find = [&](const QString& code) -> const CountryViewItem* {
        for (const auto& c : countries)
            if (c.alpha2 == code) return &c;
        return nullptr;
    };
    const CountryViewItem* moldova = find(QStringLiteral("md"));
    ASSERT_NE(moldova, nullptr);
    EXPECT_EQ(moldova->id, 498);
    EXPECT_EQ(moldova->dialCode, QStringLiteral("373"));
    EXPECT_EQ(moldova->name(QStringLiteral("ro")), QStringLiteral("Republica Moldova"));
    EXPECT_EQ(moldova->name(QStringLiteral("ru")), QStringLiteral("Молдавия"));
    // No table exists for "de", so the name falls back to the English one.
    EXPECT_EQ(moldova->name(QStringLiteral("de")), QStringLiteral("Moldova, Republic of"));
    EXPECT_TRUE(moldova->flag().isValid());
    EXPECT_EQ(find(QStringLiteral("us"))->dialCode, QStringLiteral("1"));
    EXPECT_EQ(find(QStringLiteral("pr")), nullptr);  // supported by the library, but no row
    // The code is streamed with the check because a bare failure in the loop would not tell which
    // country lacks its flag.
    for (const auto& c : countries) EXPECT_TRUE(c.flag().isValid()) << c.alpha2.toStdString();
}
