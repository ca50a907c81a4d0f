-- Demo data: the administrator sees the whole product, and a second login, "consulta", shows what
-- the restrictions take away. The codes listed first hide, remove or limit something for whoever
-- holds them (the administrators hold none of them now), and their descriptions say so.
UPDATE tbSecurityPolicies SET users_groups = REPLACE(users_groups, '$00011', '')
    WHERE code IN ('#0051', '#0056', '#0059', '#0060', '#0061', '#0062', '#0063', '#0064', '#0065', '#0069', '#0070',
                   '#0071', '#0072', '#0073', '#0074', '#0075', '#0076', '#0078', '#0079', '#0081', '#0084', '#0085',
                   '#0086', '#0087', '#0088')
GO
UPDATE tbSecurityPolicies SET users_groups = NULL WHERE users_groups = ''
GO
UPDATE tbSecurityPolicies SET descrit = 'Só altera o tomador das apólices que criou' WHERE code = '#0051'
UPDATE tbSecurityPolicies SET descrit = 'Sem pesquisa por gestor, comercial e origem' WHERE code = '#0056'
UPDATE tbSecurityPolicies SET descrit = 'Sem acesso ao arquivo documental da apólice' WHERE code = '#0059'
UPDATE tbSecurityPolicies SET descrit = 'Sem ver a comissão de mediação' WHERE code = '#0060'
UPDATE tbSecurityPolicies SET descrit = 'Sem ver a comissão de cobrança' WHERE code = '#0061'
UPDATE tbSecurityPolicies SET descrit = 'Sem ver a comissão de corretagem' WHERE code = '#0062'
UPDATE tbSecurityPolicies SET descrit = 'Sem ver o total das comissões' WHERE code = '#0063'
UPDATE tbSecurityPolicies SET descrit = 'Sem acesso às permissões da apólice' WHERE code = '#0064'
UPDATE tbSecurityPolicies SET descrit = 'Sem escolher livremente gestor, comercial e origem da apólice' WHERE code = '#0065'
UPDATE tbSecurityPolicies SET descrit = 'Sem documento das condições particulares' WHERE code = '#0069'
UPDATE tbSecurityPolicies SET descrit = 'Sem documentos dos recibos' WHERE code = '#0070'
UPDATE tbSecurityPolicies SET descrit = 'Sem documento das actas' WHERE code = '#0071'
UPDATE tbSecurityPolicies SET descrit = 'Não pode renovar apólices' WHERE code = '#0072'
UPDATE tbSecurityPolicies SET descrit = 'Não pode anular apólices' WHERE code = '#0073'
UPDATE tbSecurityPolicies SET descrit = 'Sem documento da proposta' WHERE code = '#0074'
UPDATE tbSecurityPolicies SET descrit = 'Não pode imprimir nem emitir cartas' WHERE code = '#0075'
UPDATE tbSecurityPolicies SET descrit = 'Não pode duplicar, suspender, alterar tomador ou seguradora nem eliminar apólices' WHERE code = '#0076'
UPDATE tbSecurityPolicies SET descrit = 'Não pode imprimir actas' WHERE code = '#0078'
UPDATE tbSecurityPolicies SET descrit = 'Não pode enviar actas' WHERE code = '#0079'
UPDATE tbSecurityPolicies SET descrit = 'Não pode criar recibos de prémio, estornos nem sinistros' WHERE code = '#0081'
UPDATE tbSecurityPolicies SET descrit = 'Não pode criar recibos provisórios' WHERE code = '#0084'
UPDATE tbSecurityPolicies SET descrit = 'Não pode cobrar recibos' WHERE code = '#0085'
UPDATE tbSecurityPolicies SET descrit = 'Não pode devolver nem eliminar recibos' WHERE code = '#0086'
UPDATE tbSecurityPolicies SET descrit = 'Não pode converter recibos, prémios adicionais nem lançamentos' WHERE code = '#0087'
UPDATE tbSecurityPolicies SET descrit = 'Não pode criar nem eliminar objectos seguros' WHERE code = '#0088'
GO
-- "consulta" reads the policies and may change nothing that moves money or contracts.
INSERT INTO tbGroups (descrit, code) VALUES ('Consulta', '$0004')
GO
INSERT INTO tbUsers (descrit, code) VALUES ('consulta', '$0104')
GO
INSERT INTO tbGroups_Users_Links (user_id, group_id, predef)
SELECT tbUsers.user_id, tbGroups.group_id, 1 FROM tbUsers, tbGroups WHERE tbUsers.code = '$0104' AND tbGroups.code = '$0004'
GO
UPDATE tbSecurityPolicies SET users_groups = COALESCE(users_groups, '') + '$00041'
    WHERE code IN ('#0056', '#0059', '#0060', '#0061', '#0062', '#0063', '#0064', '#0065', '#0072', '#0073', '#0076',
                   '#0081', '#0084', '#0085', '#0086', '#0087', '#0088')
GO
-- Every demo contract opens for the group, which may change nothing on it.
UPDATE tbClientes_Rarireze_Permitions SET group_code = COALESCE(group_code, '') + '$00041000'
    WHERE group_code IS NULL OR group_code NOT LIKE '%$0004%'
GO
