#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <optional>

// The messages that the app's cloud clients exchange with their native halves: CBOR
// maps {"method": text, "args": map} going out, one CBOR value coming back, or an error
// reply with a code (the clients' error codes) and an optional message.
//
// An account travels as {"uid": text, "email": text or null, "emailVerified": bool}.
//
// core       "initializeApp" {"options": {"apiKey", "appId", "messagingSenderId",
//            "projectId", "authDomain", "storageBucket"}}
//            -> {"name": "[DEFAULT]", "pluginConstants": {plugin name: value}}
//            The auth half's constant is {"currentUser": account or null}.
// auth       every reply is a map holding "currentUser" (account or null) as it is
//            after the call.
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
