// What the sign-in tests share: looking at the loopback port a sign-in listens on.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <regex>
#include <string>

// Whether something listens on 127.0.0.1:`port`.
inline bool port_dinleniyor_mu(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool baglandi = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return baglandi;
}

// The loopback port in an authorization URL's redirect_uri; 0 when it has none.
inline int yonlendirme_portu(const std::string& adres) {
  std::smatch m;
  if (!std::regex_search(adres, m, std::regex("redirect_uri=http%3A%2F%2F127\\.0\\.0\\.1%3A(\\d+)"))) {
    return 0;
  }
  return std::stoi(m[1]);
}
