#pragma once

#include <corvalind/cloud/channel/plugin_names.h>

#include <QString>

// The names the app's cloud clients and their native halves share. A message is a CBOR
// map {"method": text, "args": map} going out, one CBOR value coming back, or an error
// reply with a code (the clients' error codes) and an optional message. A half's
// messages to the app, unasked, have the form of a call too.
//
// An account travels as {"uid": text, "email": text or null, "emailVerified": bool}.
//
// core       "initializeApp" {"options": {"apiKey", "appId", "messagingSenderId",
//            "projectId", "authDomain", "storageBucket"}}
//            -> {"name": "[DEFAULT]", "pluginConstants": {plugin name: value}}
//            The auth half's constant is its auth state (below).
// auth       an auth state is {"currentUser": account or null, "currentUserKnown":
//            bool (the account kept by an earlier run is settled), "stateSerial":
//            integer (a later state has a larger one)}. Every reply is a map holding
//            the auth state as it is after the call, and the half sends the app
//            "authStateChanged" with the auth state as args, unasked, whenever it changes.
//            "createUserWithEmailAndPassword", "signInWithEmailAndPassword"
//                {"email", "password"} -> {"user": account or null, "currentUser"}
//            "reload" {"uid"}, "sendEmailVerification" {"uid"}, "signOut" {}
//                -> {"currentUser"}
// documents  "get" {"collection", "id"} -> {"exists": bool, "data": map}
//            "set" {"collection", "id", "data": map, "merge": bool} -> null
namespace cv::cloud::channel {

inline constexpr const char kCoreChannel[] = "corvalind/cloud_core";
inline constexpr const char kAuthChannel[] = "corvalind/cloud_auth";
inline constexpr const char kDocumentsChannel[] = "corvalind/cloud_documents";

// The halves that take part in the initialisation, under the names their constants have.
inline constexpr QLatin1String kAuthPlugin{CV_CLOUD_AUTH_PLUGIN};
inline constexpr QLatin1String kDocumentsPlugin{CV_CLOUD_DOCUMENTS_PLUGIN};

// The name the core half gives the one app it initialises.
inline constexpr QLatin1String kDefaultAppName{"[DEFAULT]"};

namespace method {
inline constexpr QLatin1String kInitializeApp{"initializeApp"};

inline constexpr QLatin1String kCreateUserWithEmailAndPassword{"createUserWithEmailAndPassword"};
inline constexpr QLatin1String kSignInWithEmailAndPassword{"signInWithEmailAndPassword"};
inline constexpr QLatin1String kReload{"reload"};
inline constexpr QLatin1String kSendEmailVerification{"sendEmailVerification"};
inline constexpr QLatin1String kSignOut{"signOut"};
// Sent by the auth half, unasked.
inline constexpr QLatin1String kAuthStateChanged{"authStateChanged"};

inline constexpr QLatin1String kGet{"get"};
inline constexpr QLatin1String kSet{"set"};
} // namespace method

// Keys of the messages' maps.
namespace key {
inline constexpr QLatin1String kMethod{"method"};
inline constexpr QLatin1String kArgs{"args"};

inline constexpr QLatin1String kOptions{"options"};
inline constexpr QLatin1String kApiKey{"apiKey"};
inline constexpr QLatin1String kAppId{"appId"};
inline constexpr QLatin1String kMessagingSenderId{"messagingSenderId"};
inline constexpr QLatin1String kProjectId{"projectId"};
inline constexpr QLatin1String kAuthDomain{"authDomain"};
inline constexpr QLatin1String kStorageBucket{"storageBucket"};
inline constexpr QLatin1String kName{"name"};
inline constexpr QLatin1String kPluginConstants{"pluginConstants"};

inline constexpr QLatin1String kUid{"uid"};
inline constexpr QLatin1String kEmail{"email"};
inline constexpr QLatin1String kEmailVerified{"emailVerified"};
inline constexpr QLatin1String kPassword{"password"};
inline constexpr QLatin1String kUser{"user"};
inline constexpr QLatin1String kCurrentUser{"currentUser"};
inline constexpr QLatin1String kCurrentUserKnown{"currentUserKnown"};
inline constexpr QLatin1String kStateSerial{"stateSerial"};

inline constexpr QLatin1String kCollection{"collection"};
inline constexpr QLatin1String kId{"id"};
inline constexpr QLatin1String kExists{"exists"};
inline constexpr QLatin1String kData{"data"};
inline constexpr QLatin1String kMerge{"merge"};
} // namespace key

} // namespace cv::cloud::channel
