#pragma once

namespace korva::dialect::test {

// The rows the translation vectors read, in SQL that both engines accept. Each
// engine's fixture creates tables a, b and c before it and its private
// clausula_in after it, in its own way.
inline constexpr const char* kVectorRows = R"sql(
INSERT INTO a VALUES (1,1,10,5,1,'p','q'), (2,2,20,3,2,'p',NULL), (3,3,30,9,1,NULL,NULL);
INSERT INTO b VALUES (1,1,10,100,'S',1), (2,2,99,200,'N',2), (4,4,40,400,'S',1);
INSERT INTO c VALUES (1,1,10,100), (3,3,30,300), (4,2,99,999);
CREATE TABLE korva_ven.produto (codigo int, nome varchar(40), grupo int, empresa int, obs varchar(40), ativo int);
CREATE TABLE korva_ven.grupo (codigo int, empresa int, nome varchar(40));
CREATE TABLE korva_ven.subgrupo (grupo int, empresa int, nome varchar(40));
INSERT INTO korva_ven.produto VALUES (1,'Parafuso',10,1,'inox',1), (2,'Porca',20,1,NULL,1),
                                     (3,'Arruela',NULL,1,NULL,0), (4,'Prego',10,2,NULL,1);
INSERT INTO korva_ven.grupo VALUES (10,1,'Fixadores'), (20,1,'Roscas'), (10,2,'Fix2');
INSERT INTO korva_ven.subgrupo VALUES (10,1,'Sub A'), (30,1,'Sub X');
CREATE TABLE korva_fis.empresa (codigo_empresa int, nome varchar(40));
CREATE TABLE korva_fis.filial (codigo int, empresa int);
CREATE TABLE korva_fis.inconsistencia_contabilizacao (id int, msg varchar(40));
INSERT INTO korva_fis.empresa VALUES (1,'E1'), (2,'E2');
INSERT INTO korva_fis.filial VALUES (10,1), (11,3);
INSERT INTO korva_fis.inconsistencia_contabilizacao VALUES (1,'x'), (2,'y');
)sql";

} // namespace korva::dialect::test
