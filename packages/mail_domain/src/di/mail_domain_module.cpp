/*
 * Enters the mail use cases in the service locator, each under its own type and with
 * MailRepository named as what it is built from. They are concrete classes without interfaces, so
 * callers ask for the use case itself.
 */
#include "mail_domain/di/mail_domain_module.h"

#include "mail_domain/usecases/get_mail_message_use_case.h"
#include "mail_domain/usecases/get_mail_messages_use_case.h"
#include "mail_domain/usecases/get_mail_thread_use_case.h"
#include "mail_domain/usecases/get_mailbox_use_case.h"
#include "mail_domain/usecases/mark_mail_folder_read_use_case.h"
#include "mail_domain/usecases/search_mail_directory_use_case.h"
#include "mail_domain/usecases/send_mail_use_case.h"
#include "mail_domain/usecases/update_mail_message_use_case.h"

namespace mail_domain {

void configureMailDomainDependencies(common::ServiceLocator& locator) {
    // The use cases' constructors take one shared_ptr<MailRepository>, so that is the only
    // dependency listed. A use case that gains a constructor argument needs its line here changed
    // too.
    locator.registerLazySingletonOf<GetMailMessageUseCase, GetMailMessageUseCase, MailRepository>();
    locator.registerLazySingletonOf<GetMailMessagesUseCase, GetMailMessagesUseCase, MailRepository>();
    locator.registerLazySingletonOf<GetMailThreadUseCase, GetMailThreadUseCase, MailRepository>();
    locator.registerLazySingletonOf<GetMailboxUseCase, GetMailboxUseCase, MailRepository>();
    locator.registerLazySingletonOf<MarkMailFolderReadUseCase, MarkMailFolderReadUseCase, MailRepository>();
    locator.registerLazySingletonOf<SearchMailDirectoryUseCase, SearchMailDirectoryUseCase, MailRepository>();
    locator.registerLazySingletonOf<SendMailUseCase, SendMailUseCase, MailRepository>();
    locator.registerLazySingletonOf<UpdateMailMessageUseCase, UpdateMailMessageUseCase, MailRepository>();
}

}  // namespace mail_domain
