/*
 * Turns error numbers into Portuguese phrases. The error_code overload translates its code to the
 * POSIX meaning and hands that number to the errno overload, so the same failure reads the same
 * whichever way it was reported.
 */
#include "util/system_error.hpp"

#include <cerrno>

namespace wexo {

std::string SystemErrorText(int error_number) {
    switch (error_number) {
        case 0:
            return "o sistema não informou o motivo";
        case ENOSPC:
            return "não há espaço livre no disco";
#ifdef EDQUOT
        // Not every platform defines this number, so the case is guarded; the other guarded cases
        // follow the same rule.
        case EDQUOT:
            return "a cota de disco do usuário acabou";
#endif
        case EFBIG:
            return "o arquivo passaria do tamanho máximo permitido";
        case EACCES:
            return "permissão negada";
        case EPERM:
            return "operação não permitida";
        case EROFS:
            return "o disco é somente leitura";
        case ENOENT:
            return "arquivo ou pasta não encontrado";
        case ENOTDIR:
            return "uma parte do caminho não é uma pasta";
        case EISDIR:
            return "é uma pasta";
        case EEXIST:
            return "o arquivo já existe";
        case ENAMETOOLONG:
            return "nome de arquivo longo demais";
        case EIO:
            return "erro de leitura ou gravação no dispositivo";
        case EPIPE:
            return "quem lia a saída a fechou";
        case EMFILE:
        case ENFILE:
            return "arquivos abertos demais";
        case EBUSY:
            return "o arquivo ou dispositivo está em uso";
#ifdef ETXTBSY
        case ETXTBSY:
            return "o arquivo está em uso";
#endif
        // EWOULDBLOCK has the same value on common platforms, where a case of its own would be a
        // duplicate label and fail to compile.
        case EAGAIN:
            return "recurso temporariamente indisponível";
        case EINTR:
            return "operação interrompida";
#ifdef ELOOP
        case ELOOP:
            return "links simbólicos demais no caminho";
#endif
        case EXDEV:
            return "o destino está em outro disco";
        case ENOMEM:
            return "memória insuficiente";
        case EINVAL:
            return "argumento inválido";
        case ENXIO:
        case ENODEV:
            return "dispositivo não encontrado";
        default:
            return "erro do sistema número " + std::to_string(error_number);
    }
}

std::string SystemErrorText(const std::error_code& code) {
    // Codes of other categories (Windows' own numbers) are read through their POSIX meaning.
    const std::error_condition condition = code.default_error_condition();
    // A code with a POSIX counterpart lands in the generic category: Windows' access-denied number
    // becomes EACCES and reads "permissão negada".
    if (condition.category() == std::generic_category()) return SystemErrorText(condition.value());
    // The number shown is the code's own, as no POSIX number exists for it.
    return "erro do sistema número " + std::to_string(code.value());
}

}  // namespace wexo
