/*
 * Wraps key and value in a local payload that outlives the synchronous delivery.
 */
#include "frame/messages/Model.h"

#include "frame/messages/MessageCenter.h"

void Model::SendMsg(std::string_view type, std::optional<std::string> key, std::any value) {
    KeyAndValue kv(std::move(key), std::move(value));
    MessageCenter::_Instance().SendMsg(type, kv);
}
