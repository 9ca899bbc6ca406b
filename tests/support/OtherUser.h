#pragma once
#include <QByteArray>

#include <functional>
#include <optional>
#include <sys/types.h>

// Folder permissions do not bind root, and a user of a shared folder is no
// root: a test of what such a user sees lets a process of its own give up
// root's rights first. Without root there is nothing to give up.

// The user that stands for "another user": nobody for root, else this one.
uid_t OtherUser();

// Runs AWork in a child process as AUser and returns what the child reported;
// nothing when the child could not start, become AUser or report.
std::optional<QByteArray> RunAsUser(uid_t AUser, const std::function<QByteArray()> &AWork);
