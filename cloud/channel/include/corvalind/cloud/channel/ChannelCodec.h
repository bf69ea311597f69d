#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <optional>

// The messages that the app's cloud clients exchange with their native halves: CBOR
// maps {"method": text, "args": map} going out, one CBOR value coming back, or an error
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

// A value that the document database replaces with its own time when it applies a
// write. Travels as an empty value under a private CBOR tag.
inline constexpr QCborTag kServerTimestampTag = QCborTag(0x43565453);
QCborValue serverTimestamp();
bool isServerTimestamp(const QCborValue& value);

struct Call {
    QString method;
    QCborMap args;
};

QByteArray encodeCall(const QString& method, const QCborMap& args = {});
std::optional<Call> decodeCall(const QByteArray& message);

QByteArray encodeValue(const QCborValue& value);
std::optional<QCborValue> decodeValue(const QByteArray& message);

} // namespace cv::cloud::channel
