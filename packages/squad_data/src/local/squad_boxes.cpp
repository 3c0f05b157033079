/*
 * Describes to the local store how each box type is saved: its name, its id member and its
 * properties, with links between boxes where there are any. Each function builds its schema on the
 * first call and then returns the same object. The links make one schema call another, from
 * provider to model and from list entry to thread, so the calls must never form a circle. Queries
 * elsewhere name properties by these same strings, so a rename has to be made in both places.
 */
#include "squad_data/local/squad_boxes.h"

namespace squad_data {

using store::EntitySchema;
using store::IdAssignment;
using store::property;

const EntitySchema<AgentBox>& agentBoxSchema() {
    // A function-local static is initialised once, even with several threads calling, and the
    // returned reference stays valid until the program shuts down. The store hands out dbId, so
    // agentId is an ordinary property and nothing in this schema makes it unique.
    static const EntitySchema<AgentBox> schema(
        QStringLiteral("AgentBox"), QStringLiteral("dbId"), &AgentBox::dbId, IdAssignment::Store,
        {property(QStringLiteral("agentId"), &AgentBox::agentId), property(QStringLiteral("title"), &AgentBox::title),
         property(QStringLiteral("description"), &AgentBox::description),
         property(QStringLiteral("systemPrompt"), &AgentBox::systemPrompt),
         property(QStringLiteral("avatarUrl"), &AgentBox::avatarUrl),
         property(QStringLiteral("model"), &AgentBox::model),
         property(QStringLiteral("application"), &AgentBox::application),
         property(QStringLiteral("skillCount"), &AgentBox::skillCount),
         property(QStringLiteral("voiceEnabled"), &AgentBox::voiceEnabled),
         property(QStringLiteral("kind"), &AgentBox::kind)});
    return schema;
}

const EntitySchema<AiModelBox>& aiModelBoxSchema() {
    // A model has no property that names its provider; the link is kept on the provider's side
    // alone.
    static const EntitySchema<AiModelBox> schema(QStringLiteral("AiModelBox"), QStringLiteral("dbId"),
                                                 &AiModelBox::dbId, IdAssignment::Store,
                                                 {property(QStringLiteral("modelId"), &AiModelBox::modelId),
                                                  property(QStringLiteral("label"), &AiModelBox::label)});
    return schema;
}

const EntitySchema<ProviderBox>& providerBoxSchema() {
    // The call to aiModelBoxSchema() runs while this static is being built, so the model schema is
    // ready first. Were that one to call back here, initialisation would re-enter itself, which
    // C++ leaves undefined.
    static const EntitySchema<ProviderBox> schema(
        QStringLiteral("ProviderBox"), QStringLiteral("dbId"), &ProviderBox::dbId, IdAssignment::Store,
        {property(QStringLiteral("providerKey"), &ProviderBox::providerKey),
         property(QStringLiteral("label"), &ProviderBox::label),
         property(QStringLiteral("defaultValue"), &ProviderBox::defaultValue)},
        {}, {store::toMany(QStringLiteral("models"), &ProviderBox::models, aiModelBoxSchema())});
    return schema;
}

const EntitySchema<ThreadBox>& threadBoxSchema() {
    static const EntitySchema<ThreadBox> schema(QStringLiteral("ThreadBox"), QStringLiteral("dbId"), &ThreadBox::dbId,
                                                IdAssignment::Store,
                                                {property(QStringLiteral("threadId"), &ThreadBox::threadId),
                                                 property(QStringLiteral("agentId"), &ThreadBox::agentId),
                                                 property(QStringLiteral("agentName"), &ThreadBox::agentName),
                                                 property(QStringLiteral("title"), &ThreadBox::title),
                                                 property(QStringLiteral("lastActivity"), &ThreadBox::lastActivity),
                                                 property(QStringLiteral("messages"), &ThreadBox::messages)});
    return schema;
}

const EntitySchema<ThreadsListBox>& threadsListBoxSchema() {
    // Here threadId is a link to a ThreadBox, not the service's text id that ThreadBox keeps under
    // the same name. The index is on that link. An entry itself holds just its page and its place
    // in it, so thread details live in one box however many entries point there.
    static const EntitySchema<ThreadsListBox> schema(
        QStringLiteral("ThreadsListBox"), QStringLiteral("generatedId"), &ThreadsListBox::generatedId,
        IdAssignment::Store,
        {property(QStringLiteral("page"), &ThreadsListBox::page),
         property(QStringLiteral("order"), &ThreadsListBox::order),
         store::toOne(QStringLiteral("threadId"), &ThreadsListBox::thread, threadBoxSchema())},
        {store::Index{{QStringLiteral("threadId")}}});
    return schema;
}

}  // namespace squad_data
