/*
 * The names the cloud clients' native halves are registered under with the engine. The
 * core half's answer to the app's initialisation keys each half's constant by its name.
 */
#ifndef CORVALIND_CLOUD_CHANNEL_PLUGIN_NAMES_H
#define CORVALIND_CLOUD_CHANNEL_PLUGIN_NAMES_H

#define CV_CLOUD_DOCUMENTS_PLUGIN "corvalind_cloud_documents"
#define CV_CLOUD_AUTH_PLUGIN "corvalind_cloud_auth"
#define CV_CLOUD_CORE_PLUGIN "corvalind_cloud_core"

#endif /* CORVALIND_CLOUD_CHANNEL_PLUGIN_NAMES_H */
