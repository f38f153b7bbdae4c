/*
 * Ties the ProgID to a factory that makes a new session, not yet logged on, at each call.
 */
#include "preview/mailcomponent/MailComponent.h"

#include "preview/mailcomponent/MailSession.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "preview/dispatch/ProgIdRegistry.h"

void registerMailComponent(ProgIdRegistry& registry)
{
    registry.registerFactory(mailsession::kProgId, [] { return std::make_shared<MailSession>(); });
}
