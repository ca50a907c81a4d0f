-- Demo data: users, groups and rights. The demo's database login "sa" is the administrator, in the
-- group Administradores ($0001), which holds every named right but writing inside a closed period
-- (#0024); Ana Ferreira ($0102) is a sales person in Comerciais ($0002). Entries are a code and its
-- right digits: one for named rights, four (open, change, remove, change rights) for records.
INSERT INTO tbGroups (descrit, code) VALUES ('Administradores', '$0001')
GO
INSERT INTO tbGroups (descrit, code) VALUES ('Comerciais', '$0002')
GO
INSERT INTO tbUsers (descrit, code) VALUES ('sa', '$0101')
GO
INSERT INTO tbUsers (descrit, code) VALUES ('ana.ferreira', '$0102')
GO
INSERT INTO tbGroups_Users_Links (user_id, group_id, predef)
SELECT tbUsers.user_id, tbGroups.group_id, 1 FROM tbUsers, tbGroups WHERE tbUsers.code = '$0101' AND tbGroups.code = '$0001'
GO
INSERT INTO tbGroups_Users_Links (user_id, group_id, predef)
SELECT tbUsers.user_id, tbGroups.group_id, 1 FROM tbUsers, tbGroups WHERE tbUsers.code = '$0102' AND tbGroups.code = '$0002'
GO
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0006', 'Criar e alterar recibos de prémio e estornos', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0007', 'Remover recibos de prémio e estornos', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0008', 'Planos de pagamento de recibos', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0012', 'Criar e alterar recibos de sinistro', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0013', 'Remover recibos de sinistro', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0014', 'Cobrança de estornos e recibos de sinistro', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0015', 'Cobrar recibos a clientes', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0019', 'Comissões diferentes das pré-configuradas', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0024', 'Alterar registos dentro de um período fechado', NULL)
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0031', 'Devolver recibos de prémio e estornos à seguradora', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0032', 'Devolver recibos de sinistro', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0033', 'Eliminar actas', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0039', 'Comissionistas dos contratos', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0040', 'Registar comissionistas', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0041', 'Modificar comissionistas', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0042', 'Remover comissionistas', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0051', 'Credor da apólice', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0056', 'Pesquisar por gestor, comercial e origem', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0059', 'Arquivo documental da apólice', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0060', 'Comissão de mediação', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0061', 'Comissão de cobrança', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0062', 'Comissão de corretagem', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0063', 'Total das comissões', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0064', 'Permissões da apólice', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0065', 'Gestor, comercial e origem da apólice', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0069', 'Documento das condições particulares', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0070', 'Documentos dos recibos', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0071', 'Documento das actas', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0072', 'Renovar apólices', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0073', 'Anular apólices', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0074', 'Documento da proposta', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0075', 'Imprimir e cartas', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0076', 'Duplicar, suspender, alterar tomador ou seguradora e eliminar apólices', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0078', 'Imprimir actas', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0079', 'Enviar actas', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0081', 'Novos recibos de prémio, estornos e sinistros', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0082', 'Regenerar recibos provisórios', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0083', 'Remover recibos provisórios', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0084', 'Criar recibos provisórios', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0085', 'Cobrar recibos', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0086', 'Devolver e eliminar recibos', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0087', 'Converter recibos, prémios adicionais e lançamentos', '$00011')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0088', 'Novos e eliminar objectos seguros', '$00011$00021')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0100', 'Verificação comercial de recibos', '$00011')
GO
INSERT INTO tbContactos_Tipos (descrit, related) VALUES ('Clientes', 'tbClientes')
INSERT INTO tbContactos_Tipos (descrit, related) VALUES ('Seguradoras', 'tbSeguradoras')
INSERT INTO tbContactos_Tipos (descrit, related) VALUES ('Colaboradores', 'tbColaboradores')
INSERT INTO tbContactos_Tipos (descrit, related) VALUES ('Outsourcing', 'tbOutsourcing')
INSERT INTO tbContactos_Tipos (descrit, related) VALUES ('Outros Contactos', 'tbOutros_Contactos')
INSERT INTO tbContactos_Tipos (descrit, related) VALUES ('Fornecedores', 'tbFornecedores')
GO
-- Who may create clients, insurers, policies and claims, and the rights a new record starts with.
INSERT INTO tbClientes_Permitions_Criar_Groups (code, group_code, user_code) VALUES ('$0001', '$00011111$00021110', '')
INSERT INTO tbClientes_Permitions_Criar_Groups (code, group_code, user_code) VALUES ('$0002', '$00011111$00021110', '')
INSERT INTO tbSeguradoras_Permitions_Criar_Groups (code, group_code, user_code) VALUES ('$0001', '$00011111$00021000', '')
INSERT INTO tbClientes_Rarireze_Permitions_Criar_Groups (code, group_code, user_code) VALUES ('$0001', '$00011111$00021110', '')
INSERT INTO tbClientes_Rarireze_Permitions_Criar_Groups (code, group_code, user_code) VALUES ('$0002', '$00011111$00021110', '')
INSERT INTO tbClientes_Sinistros_Permitions_Criar_Groups (code, group_code, user_code) VALUES ('$0001', '$00011111$00021110', '')
INSERT INTO tbClientes_Sinistros_Permitions_Criar_Groups (code, group_code, user_code) VALUES ('$0002', '$00011111$00021110', '')
