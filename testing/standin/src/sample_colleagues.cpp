/*
 * Builds the sample people of one organisation from a fixed table, followed by three special
 * accounts for the cases that lists and lookups must handle. One local function makes them all and
 * hands out consecutive ids, so the order of its calls decides who gets which id. Names, addresses
 * and ids are the same on each run with the same arguments.
 */
#include "standin/standin_services.h"

namespace standin {

// Uses 44 ids from firstId on. With firstId 3 the table takes 3 to 43 and the special accounts 44
// to 46, so the next free id is 47.
QList<User> sampleColleagues(qint64 organizationId, qint64 firstId) {
    struct Person {
        const char* first;
        const char* last;
        const char* position;
    };
    // Forty-one people of the sample studio, in the order the directory lists them.
    static const Person people[] = {
        {"Mara", "Ionescu", "Engineering manager"},
        {"Tomas", "Berg", "Backend developer"},
        {"Kai", "", "Intern"},
        {"Ines", "Duarte", "Frontend developer"},
        {"Karim", "Haddad", "Mobile developer"},
        {"Sofia", "Lindqvist", "QA engineer"},
        {"Pavel", "Novak", "DevOps engineer"},
        {"Elena", "Russo", "UX researcher"},
        {"Jonas", "Weber", "Data analyst"},
        {"Amara", "Okafor", "Product manager"},
        {"Luca", "Bianchi", "Visual designer"},
        {"Hana", "Sato", "Content strategist"},
        {"Diego", "Alvarez", "Sales lead"},
        {"Nora", "Jensen", "Account manager"},
        {"Victor", "Popa", "Support specialist"},
        {"Leila", "Karimi", "HR partner"},
        {"Oskar", "Nilsson", "Finance controller"},
        {"Priya", "Raman", "Machine learning engineer"},
        {"Samuel", "Adeyemi", "Security engineer"},
        {"Clara", "Moreau", "Marketing manager"},
        {"Mateo", "Silva", "Growth analyst"},
        {"Yara", "Haddad", "Office manager"},
        {"Felix", "Schmidt", "Solutions architect"},
        {"Irina", "Volkova", "Technical writer"},
        {"Adam", "Kowalski", "Backend developer"},
        {"Julia", "Fischer", "Frontend developer"},
        {"Rafael", "Costa", "Customer success"},
        {"Emma", "Dubois", "Legal counsel"},
        {"Noah", "Becker", "IT administrator"},
        {"Aiko", "Tanaka", "Illustrator"},
        {"Bogdan", "Marin", "Database engineer"},
        {"Greta", "Olsen", "Recruiter"},
        {"Hugo", "Lefevre", "Video producer"},
        {"Maya", "Cohen", "Community manager"},
        {"Stefan", "Dragomir", "Release manager"},
        {"Zoe", "Martin", "Product designer"},
        {"Arjun", "Mehta", "Platform engineer"},
        {"Lina", "Sorensen", "Project coordinator"},
        {"Paulo", "Ferreira", "Partner manager"},
        {"Vera", "Kuznetsova", "Scrum master"},
        {"Omar", "Farouk", "Site reliability engineer"},
    };
    QList<User> users;
    qint64 id = firstId;
    // Captures id by reference and raises it on each call, so adding a row shifts the ids and
    // ssoIds of everybody after it. The active and archived flags keep the defaults of User.
    auto make = [&](const char* first, const char* last, const char* position) {
        User u;
        u.id = id++;
        // Built from u.id, which is already set, and not from id, which has moved on to the next
        // person.
        u.ssoId = QStringLiteral("sso-colleague-%1").arg(u.id);
        u.firstName = QString::fromUtf8(first);
        u.lastName = QString::fromUtf8(last);
        // Gives "first.last" in lower case, or just the first name where the last is empty, as in
        // the third row, which avoids a dangling dot. First names are not repeated in the table,
        // so the addresses stay distinct; keep that in mind when adding a row.
        const QString local =
            u.lastName.isEmpty() ? u.firstName.toLower() : u.firstName.toLower() + u'.' + u.lastName.toLower();
        u.email = local + QStringLiteral("@quorvel.test");
        u.position = QString::fromUtf8(position);
        u.organizations = {organizationId};
        return u;
    };
    for (const Person& p : people) users << make(p.first, p.last, p.position);
    // Made after the table so that the ids of the regular people do not depend on these three.
    // Each departs from a regular colleague in a single field.
    User inactive = make("Otto", "Inactive", "Former contractor");
    inactive.active = false;
    User archived = make("Agnes", "Archived", "Former designer");
    archived.archived = true;
    User withoutSso = make("Nils", "Nosso", "Service account");
    // The id and the address stay, so this person can be found by either of them but not by an
    // ssoId.
    withoutSso.ssoId.clear();
    users << inactive << archived << withoutSso;
    return users;
}

}  // namespace standin
