/*
 * Three builders fill a RestRequest, one for each call shape: a GET, a JSON POST and a form POST.
 */
#include "rest/RestRequest.h"

namespace cv::cloud::native {

RestRequest RestRequest::get(QUrl url, QString bearerToken)
{
    RestRequest request;
    request.method = Method::get;
    request.url = std::move(url);
    request.bearerToken = std::move(bearerToken);
    return request;
}

RestRequest RestRequest::postJson(QUrl url, QByteArray json, QString bearerToken)
{
    RestRequest request;
    request.method = Method::post;
    request.url = std::move(url);
    request.body = std::move(json);
    request.contentType = "application/json";
    request.bearerToken = std::move(bearerToken);
    return request;
}

// A form POST leaves bearerToken empty, so no Authorization header is sent with it.
RestRequest RestRequest::postForm(QUrl url, QByteArray form)
{
    RestRequest request;
    request.method = Method::post;
    request.url = std::move(url);
    request.body = std::move(form);
    request.contentType = "application/x-www-form-urlencoded";
    return request;
}

} // namespace cv::cloud::native
