#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace cv::cloud::native {

// One HTTP call of a REST protocol, as the transport sends it.
struct RestRequest {
    enum class Method { get, post };

    Method method = Method::get;
    QUrl url;
    QByteArray body;
    QByteArray contentType;
    // Sent as "Authorization: Bearer ..." when not empty.
    QString bearerToken;

    static RestRequest get(QUrl url, QString bearerToken = {});
    static RestRequest postJson(QUrl url, QByteArray json, QString bearerToken = {});
    static RestRequest postForm(QUrl url, QByteArray form);
};

} // namespace cv::cloud::native
