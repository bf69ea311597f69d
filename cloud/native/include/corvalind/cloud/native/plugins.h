/*
 * Registration functions of the cloud clients' native halves. A host calls each with
 * the registrar that the engine gives for the plugin's name, in the order
 * documents, auth, core.
 */
#ifndef CORVALIND_CLOUD_NATIVE_PLUGINS_H
#define CORVALIND_CLOUD_NATIVE_PLUGINS_H

#include <corvalind/engine/engine.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CV_CLOUD_DOCUMENTS_PLUGIN "corvalind_cloud_documents"
#define CV_CLOUD_AUTH_PLUGIN "corvalind_cloud_auth"
#define CV_CLOUD_CORE_PLUGIN "corvalind_cloud_core"

void CvCloudDocumentsPluginRegister(CvPluginRegistrar* registrar);
void CvCloudAuthPluginRegister(CvPluginRegistrar* registrar);
void CvCloudCorePluginRegister(CvPluginRegistrar* registrar);

#ifdef __cplusplus
}
#endif

#endif /* CORVALIND_CLOUD_NATIVE_PLUGINS_H */
