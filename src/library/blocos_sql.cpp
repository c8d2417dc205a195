/*
 * Rewrites a SQL text to switch named optional blocks between their live and their commented-out
 * forms. SubstituiTodos does plain replacement without overlap; alternaBlocosTexto uses it on each
 * block, and AlternaBlocosSQL applies that to a query's text.
 */
#include "blocos_sql.h"

#include "platform/db/query.h"

namespace korva {

QString SubstituiTodos(const QString& texto, const QString& procura, const QString& substitui) {
    // An empty pattern would match at the same index forever, so the text is returned unchanged.
    if (procura.isEmpty()) return texto;
    QString resultado;
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype achado = texto.indexOf(procura, inicio, Qt::CaseSensitive);
        if (achado < 0) break;
        resultado += QStringView(texto).mid(inicio, achado - inicio);
        resultado += substitui;
        // The search resumes past the match, so a replacement is never searched again: "aaa" with
        // "aa" replaced by "b" gives "ba".
        inicio = achado + procura.size();
    }
    resultado += QStringView(texto).mid(inicio);
    return resultado;
}

QString alternaBlocosTexto(const QString& texto, const QStringList& blocos, bool ativar) {
    QString atual = texto;
    for (const QString& nome : blocos) {
        const QString inicioOn = QStringLiteral("/*") + nome + QStringLiteral("(I)*/");
        const QString fimOn = QStringLiteral("/*") + nome + QStringLiteral("(F)*/");
        const QString inicioOff = QStringLiteral("/*") + nome + QStringLiteral("(R)");
        const QString fimOff = nome + QStringLiteral("(R)*/");
        const QString& procuraInicio = ativar ? inicioOff : inicioOn;
        const QString& procuraFim = ativar ? fimOff : fimOn;
        const QString& trocaInicio = ativar ? inicioOn : inicioOff;
        const QString& trocaFim = ativar ? fimOn : fimOff;
        // Only inside the block: switching off turns ":ID" into "::ID", and switching on turns
        // "::ID" back into ":ID".
        const QString doisPontosDe = ativar ? QStringLiteral("::") : QStringLiteral(":");
        const QString doisPontosPara = ativar ? QStringLiteral(":") : QStringLiteral("::");

        // Each pass turns one start marker looked for into another text, so
        // the passes are bounded by the start markers present at the outset.
        qsizetype passes = atual.count(procuraInicio);
        while (passes-- > 0) {
            const qsizetype inicio = atual.indexOf(procuraInicio);
            if (inicio < 0) break;
            qsizetype fim = atual.indexOf(procuraFim);
            // An end marker ahead of the start (a name that ends another
            // name) is not this block's end: look behind the start instead.
            if (fim >= 0 && fim < inicio + procuraInicio.size())
                fim = atual.indexOf(procuraFim, inicio + procuraInicio.size());
            // With no end marker the loop stops for this name, and any later start markers stay as
            // they are.
            if (fim < 0) break;
            const qsizetype fimBloco = fim + procuraFim.size();
            QString bloco = atual.mid(inicio, fimBloco - inicio);
            // All three replacements touch only the extracted block, so colons and markers outside
            // it are left alone.
            bloco = SubstituiTodos(bloco, procuraInicio, trocaInicio);
            bloco = SubstituiTodos(bloco, procuraFim, trocaFim);
            bloco = SubstituiTodos(bloco, doisPontosDe, doisPontosPara);
            atual = atual.left(inicio) + bloco + atual.mid(fimBloco);
        }
    }
    return atual;
}

void AlternaBlocosSQL(db::Query& query, const QStringList& blocos, bool Ativar) {
    query.setText(alternaBlocosTexto(query.text(), blocos, Ativar));
}

} // namespace korva
