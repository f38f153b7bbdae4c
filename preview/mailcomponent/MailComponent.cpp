#include "MailComponent.h"

#include "MailSession.h"
#include "MailSessionInterface.h"
#include "ProgIdRegistry.h"

void RegisterMailComponent(ProgIdRegistry& registry)
{
    registry.Register(mailsession::kProgId, [] { return std::make_shared<MailSession>(); });
}
