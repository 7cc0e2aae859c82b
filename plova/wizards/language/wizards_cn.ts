<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plova::CalibrateManualInputWizard</name>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="46"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="49"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="58"/>
        <source>Orientation</source>
        <translation>姿态</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="62"/>
        <source>Euler</source>
        <translation>欧拉角</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="65"/>
        <source>Quaternion</source>
        <translation>四元数</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="138"/>
        <source>The controller did not convert the orientation: the values are unchanged.</source>
        <translation>控制器未能转换姿态：数值保持不变。</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="151"/>
        <source>The controller did not convert the orientation: nothing was stored.</source>
        <translation>控制器未能转换姿态：未保存任何内容。</translation>
    </message>
</context>
<context>
    <name>plova::CalibrateWizard</name>
    <message>
        <location filename="../calibratewizard.cpp" line="137"/>
        <source>Calibration Operation Diagram</source>
        <translation>标定操作示意图</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="146"/>
        <source>&lt;b&gt;Operation Info&lt;/b&gt;</source>
        <translation>&lt;b&gt;操作说明&lt;/b&gt;</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="149"/>
        <source>No Method</source>
        <translation>无方法</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="160"/>
        <source>Confirm Point %1</source>
        <translation>确认点 %1</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="170"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="221"/>
        <source>Calibration is not yet finished, do you want to skip this progress?</source>
        <translation>标定尚未完成，是否跳过此步骤？</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="244"/>
        <source>Are you sure to cancel calibration?</source>
        <translation>确定要取消标定吗？</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="299"/>
        <source>The related user frame of %1 does not exist</source>
        <translation>%1 关联的用户坐标系不存在</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="352"/>
        <source>Calibration failed: no frame in the answer</source>
        <translation>标定失败：应答中没有坐标系</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="355"/>
        <source>Calibration success! Do you want to save the current result?</source>
        <translation>标定成功！是否保存当前结果？</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="359"/>
        <source>Calibrate error: (%1, %2, %3)</source>
        <translation>标定误差：(%1, %2, %3)</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="405"/>
        <source>Please refer to the figure on the left to perform coordinate system calibration.

Move the tool to the next point and click the button to confirm.

The greater the gap in pose at each position, the more accurate the calibration results will be.</source>
        <translation>请参照左侧示意图进行坐标系标定。

将工具移动到下一个点，然后点击按钮确认。

各位置之间的位姿差异越大，标定结果越精确。</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="410"/>
        <source>Please refer to the calibration process shown as left.

The larger the orient difference is, the more accurate the calibration results are.

Please move tool to the next point and confirm point.</source>
        <translation>请参照左侧所示的标定过程。

姿态差异越大，标定结果越精确。

请将工具移动到下一个点并确认该点。</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="414"/>
        <source>Please refer to the calibration process shown as left.

The larger the pose difference is, the more accurate the calibration result is.

Please move tool to the nextpoint and confirm point.</source>
        <translation>请参照左侧所示的标定过程。

位姿差异越大，标定结果越精确。

请将工具移动到下一个点并确认该点。</translation>
    </message>
</context>
<context>
    <name>plova::CheckTable</name>
    <message>
        <location filename="../checktable.cpp" line="14"/>
        <source>Select Items</source>
        <translation>选择条目</translation>
    </message>
    <message>
        <location filename="../checktable.cpp" line="17"/>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>plova::ImExportWizard</name>
    <message>
        <location filename="../imexportwizard.cpp" line="101"/>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="106"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="109"/>
        <source>File (*.xml)</source>
        <translation>文件 (*.xml)</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="115"/>
        <source>If have duplicate elements in the imported content, choose one of the following.The new element is renamed by default,you can also choose to override existing elements or not import new elements.</source>
        <translation>如果导入内容中有重复的元素，请选择以下一种方式。默认重命名新元素，也可以选择覆盖已有元素或不导入新元素。</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="121"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="121"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="144"/>
        <source>Open XML file</source>
        <translation>打开XML文件</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="144"/>
        <location filename="../imexportwizard.cpp" line="146"/>
        <source>XML (*.xml)</source>
        <translation>XML (*.xml)</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="145"/>
        <source>Save XML file</source>
        <translation>保存XML文件</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="161"/>
        <source>Cannot read file %1</source>
        <translation>无法读取文件 %1</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="188"/>
        <source>Export path can not be empty!</source>
        <translation>导出路径不能为空！</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="218"/>
        <source>Export failed to %1!</source>
        <translation>导出到 %1 失败！</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="222"/>
        <source>Export success to %1!</source>
        <translation>成功导出到 %1！</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="245"/>
        <source>These records were not imported, their names are not allowed: %1</source>
        <translation>以下记录未导入，其名称不允许：%1</translation>
    </message>
    <message>
        <location filename="../imexportwizard.cpp" line="249"/>
        <source>Import success!</source>
        <translation>导入成功！</translation>
    </message>
    <message>
        <source>No record was imported, their names are not allowed: %1</source>
        <translation>没有导入任何记录，这些名称不允许使用：%1</translation>
    </message>
    <message>
        <source>%1 of %2 records imported.</source>
        <translation>已导入 %1 条记录（共 %2 条）。</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>正在读取 %1...</translation>
    </message>
    <message>
        <source>The file is still being read. Try again when its records are listed.</source>
        <translation>文件仍在读取中。请在其记录列出后再试。</translation>
    </message>
    <message>
        <source>Reading the records...</source>
        <translation>正在读取记录...</translation>
    </message>
    <message>
        <source>Importing the records...</source>
        <translation>正在导入记录...</translation>
    </message>
    <message>
        <source>The records are being imported. Wait until the import is complete.</source>
        <translation>正在导入记录。请等待导入完成。</translation>
    </message>
    <message>
        <source>Exporting the records...</source>
        <translation>正在导出记录...</translation>
    </message>
    <message>
        <source>The records are being exported. Wait until the export is complete.</source>
        <translation>正在导出记录。请等待导出完成。</translation>
    </message>
</context>
<context>
    <name>plova::ImportOptions</name>
    <message>
        <location filename="../importoptions.cpp" line="17"/>
        <source>Import Options</source>
        <translation>导入选项</translation>
    </message>
    <message>
        <location filename="../importoptions.cpp" line="23"/>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <location filename="../importoptions.cpp" line="26"/>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <location filename="../importoptions.cpp" line="33"/>
        <source>Discard</source>
        <translation>丢弃</translation>
    </message>
</context>
<context>
    <name>plova::ImportScratch</name>
    <message>
        <location filename="../importscratch.cpp" line="81"/>
        <source>The project %1 was put back after an import that was cut short.</source>
        <translation>导入中断后，项目 %1 已恢复。</translation>
    </message>
    <message>
        <location filename="../importscratch.cpp" line="87"/>
        <source>The project %1 could not be put back after an import that was cut short: it is kept in %2.</source>
        <translation>导入中断后，项目 %1 无法恢复：它保留在 %2 中。</translation>
    </message>
    <message>
        <location filename="../importscratch.cpp" line="192"/>
        <source>The scratch folder %1 of an import could not be removed; the next start tries again.</source>
        <translation>导入的临时文件夹 %1 无法删除；下次启动时将再次尝试。</translation>
    </message>
</context>
<context>
    <name>plova::LoadWizard</name>
    <message>
        <location filename="../loadwizard.cpp" line="91"/>
        <source>Tool Parameters</source>
        <translation>工具参数</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="97"/>
        <source>Mass(kg)</source>
        <translation>质量(kg)</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="102"/>
        <source>Center of Gravity(mm)</source>
        <translation>重心(mm)</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="107"/>
        <source>Inertia Parameters</source>
        <translation>惯性参数</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="113"/>
        <source>Euler</source>
        <translation>欧拉角</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="116"/>
        <source>Quaternion</source>
        <translation>四元数</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="121"/>
        <source>Inertia Axis</source>
        <translation>惯性主轴</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="134"/>
        <source>Inertia(kgm²)</source>
        <translation>转动惯量(kgm²)</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="138"/>
        <source>Run Identification Program</source>
        <translation>运行辨识程序</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="141"/>
        <location filename="../loadwizard.cpp" line="206"/>
        <source>Start Running</source>
        <translation>开始运行</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="143"/>
        <source>Load identification is now running.Do not disconnect HMI,otherwise the results will not be saved...</source>
        <translation>负载辨识正在运行。请勿断开示教器连接，否则结果将无法保存……</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="162"/>
        <source>Operation steps</source>
        <translation>操作步骤</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="162"/>
        <source>Step1:</source>
        <translation>步骤1：</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="163"/>
        <source>Please make sure the tool is installed correctly.</source>
        <translation>请确认工具已正确安装。</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="163"/>
        <source>Step2:</source>
        <translation>步骤2：</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="164"/>
        <source>Please make the robot run in the safe distance.</source>
        <translation>请确保机器人在安全距离内运行。</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="164"/>
        <source>Step3:</source>
        <translation>步骤3：</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="165"/>
        <source>Turn tu automatic mode and motor on.</source>
        <translation>切换到自动模式并给电机上电。</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="165"/>
        <source>Step4:</source>
        <translation>步骤4：</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="166"/>
        <source>Run identification program.</source>
        <translation>运行辨识程序。</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="206"/>
        <source>Stop Running</source>
        <translation>停止运行</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="216"/>
        <source>load identify result : 
mass : %1
x : %2,y : %3,z : %4
save it or not?</source>
        <translation>负载辨识结果：
质量：%1
x：%2，y：%3，z：%4
是否保存？</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="231"/>
        <source>Load identify success for tool %1 !</source>
        <translation>工具 %1 负载辨识成功！</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="257"/>
        <source>Load identification is not yet finished, do you want to skip this progress?</source>
        <translation>负载辨识尚未完成，是否跳过此步骤？</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="287"/>
        <source>Are you sure to cancel load identification?</source>
        <translation>确定要取消负载辨识吗？</translation>
    </message>
</context>
<context>
    <name>plova::ProjectArchive</name>
    <message>
        <location filename="../projectarchive.cpp" line="127"/>
        <source>%1 is no zip archive</source>
        <translation>%1 不是zip压缩包</translation>
    </message>
    <message>
        <location filename="../projectarchive.cpp" line="137"/>
        <location filename="../projectarchive.cpp" line="154"/>
        <location filename="../projectarchive.cpp" line="190"/>
        <source>%1 is damaged</source>
        <translation>%1 已损坏</translation>
    </message>
    <message>
        <location filename="../projectarchive.cpp" line="139"/>
        <source>%1 holds more than %2 entries</source>
        <translation>%1 包含超过 %2 个条目</translation>
    </message>
    <message>
        <location filename="../projectarchive.cpp" line="141"/>
        <source>The entry &quot;%1&quot; may not be unpacked</source>
        <translation>条目“%1”不允许解压</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; lies %2 levels deep, more than %3</source>
        <translation>条目“%1”位于第 %2 层，超过 %3 层</translation>
    </message>
    <message>
        <location filename="../projectarchive.cpp" line="145"/>
        <source>The entry &quot;%1&quot; comes twice</source>
        <translation>条目“%1”重复出现</translation>
    </message>
    <message>
        <location filename="../projectarchive.cpp" line="149"/>
        <source>%1 unpacks to more than 1 GiB</source>
        <translation>%1 解压后超过 1 GiB</translation>
    </message>
    <message>
        <location filename="../projectarchive.cpp" line="156"/>
        <source>%1 holds no file</source>
        <translation>%1 不包含文件</translation>
    </message>
    <message>
        <location filename="../projectarchive.cpp" line="186"/>
        <source>The entry &quot;%1&quot; could not be unpacked</source>
        <translation>条目“%1”无法解压</translation>
    </message>
    <message>
        <source>The project folder %1 does not exist</source>
        <translation>项目文件夹 %1 不存在</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 无法读取：%2</translation>
    </message>
    <message>
        <source>%1 could not be packed: its name is not valid in the encoding of file names</source>
        <translation>%1 无法打包：其名称在文件名编码中无效</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 无法写入：%2</translation>
    </message>
    <message>
        <source>A folder of %1 was moved or replaced while the archive was unpacked</source>
        <translation>解压期间 %1 中的文件夹被移动或替换</translation>
    </message>
</context>
<context>
    <name>plova::ProjectEditWizard</name>
    <message>
        <location filename="../projecteditwizard.cpp" line="47"/>
        <source>Import task</source>
        <translation>导入任务</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="48"/>
        <source>Variable</source>
        <translation>变量</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="49"/>
        <source>Import variable</source>
        <translation>导入变量</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="50"/>
        <source>Point</source>
        <translation>点位</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="51"/>
        <source>Import point</source>
        <translation>导入点位</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="52"/>
        <source>IO Signal</source>
        <translation>IO信号</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="53"/>
        <source>Import IO signal</source>
        <translation>导入IO信号</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="55"/>
        <source>User Frame</source>
        <translation>用户坐标系</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="56"/>
        <source>Import user frame</source>
        <translation>导入用户坐标系</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="57"/>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="58"/>
        <source>Import tool</source>
        <translation>导入工具</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="59"/>
        <source>Work Object</source>
        <translation>工件</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="60"/>
        <source>Import work object</source>
        <translation>导入工件</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="93"/>
        <source>Basic Info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="97"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="101"/>
        <source>Configuration Generator</source>
        <translation>配置生成器</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="106"/>
        <source>Create default task</source>
        <translation>创建默认任务</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="109"/>
        <source>Add Later</source>
        <translation>稍后添加</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="114"/>
        <source>Task List</source>
        <translation>任务列表</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="137"/>
        <source>Project Content</source>
        <translation>项目内容</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="138"/>
        <source>A project contains with tasks and related configurations. All the variables, points, IO signals, user frames, tools, work objects will be shared to each task.</source>
        <translation>项目包含任务及相关配置。所有变量、点位、IO信号、用户坐标系、工具和工件由各任务共享。</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="143"/>
        <source>Generator for New Project</source>
        <translation>新项目生成器</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="144"/>
        <source>When you create a new project, the related configuation can be created or imported easily using this wizard.</source>
        <translation>创建新项目时，可以通过本向导方便地创建或导入相关配置。</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="147"/>
        <source>Default task: task0</source>
        <translation>默认任务：task0</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="147"/>
        <source>A normal task with main function</source>
        <translation>带有主函数的普通任务</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="164"/>
        <source>Try to add invalid project name</source>
        <translation>项目名称无效</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="169"/>
        <location filename="../projecteditwizard.cpp" line="189"/>
        <source>Cannot create path: %1</source>
        <translation>无法创建路径：%1</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="196"/>
        <source>Project already exists</source>
        <translation>项目已存在</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="200"/>
        <source>Are you sure to create and switch to new project: %1?</source>
        <translation>确定创建并切换到新项目：%1？</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="215"/>
        <source>Cannot rename to an existing project</source>
        <translation>不能重命名为已存在的项目</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="221"/>
        <source>Cannot rename path: %1 -&gt; %2</source>
        <translation>无法重命名路径：%1 -&gt; %2</translation>
    </message>
    <message>
        <location filename="../projecteditwizard.cpp" line="243"/>
        <source>Default</source>
        <translation>默认</translation>
    </message>
</context>
<context>
    <name>plova::ProjectImexportWizard</name>
    <message>
        <location filename="../projectimexportwizard.cpp" line="51"/>
        <source>Selection Project</source>
        <translation>选择项目</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="63"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="66"/>
        <source>Selection Path</source>
        <translation>选择路径</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="69"/>
        <source>Please select one project.Make sure that the project file being imported is complete, otherwise the import will fail!</source>
        <translation>请选择一个项目。请确保导入的项目文件完整，否则导入将失败！</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="76"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="86"/>
        <source>If have duplicate project in the imported content, choose one of the following.The new project is renamed by default,you can also choose to override existing project.</source>
        <translation>如果导入内容中有重复的项目，请选择以下一种方式。默认重命名新项目，也可以选择覆盖已有项目。</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="91"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="108"/>
        <source>Open zip file</source>
        <translation>打开zip文件</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="108"/>
        <source>zip (*.zip)</source>
        <translation>zip (*.zip)</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="109"/>
        <source>Save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="128"/>
        <source>Export path can not be empty!</source>
        <translation>导出路径不能为空！</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="135"/>
        <source>%1 import success!</source>
        <translation>%1 导入成功！</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="140"/>
        <source>Export to %1 success!</source>
        <translation>成功导出到 %1！</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="158"/>
        <source>Export %1 failed!</source>
        <translation>导出 %1 失败！</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="173"/>
        <location filename="../projectimexportwizard.cpp" line="185"/>
        <source>Try to add invalid project name</source>
        <translation>项目名称无效</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="196"/>
        <location filename="../projectimexportwizard.cpp" line="217"/>
        <location filename="../projectimexportwizard.cpp" line="223"/>
        <source>Import %1 failed!</source>
        <translation>导入 %1 失败！</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="286"/>
        <source>Import %1 failed! The next start puts the project %1 back; until then it is kept in %2.</source>
        <translation>导入 %1 失败！下次启动时将恢复项目 %1；在此之前它保留在 %2 中。</translation>
    </message>
    <message>
        <location filename="../projectimexportwizard.cpp" line="227"/>
        <source>Delete temp file failed!</source>
        <translation>删除临时文件失败！</translation>
    </message>
    <message>
        <source>Packing the projects...</source>
        <translation>正在打包项目...</translation>
    </message>
    <message>
        <source>The projects are being packed. Wait until the export is complete.</source>
        <translation>正在打包项目。请等待导出完成。</translation>
    </message>
    <message>
        <source>Unpacking %1...</source>
        <translation>正在解压 %1...</translation>
    </message>
    <message>
        <source>The project archive is being unpacked. Wait until the import is complete.</source>
        <translation>正在解压项目压缩包。请等待导入完成。</translation>
    </message>
    <message>
        <source>The project %1 is imported but not yet safe on the disk: the old project is kept until the next start, which keeps the project at the name %1 then and removes the other.</source>
        <translation>项目 %1 已导入，但尚未确保写入磁盘：旧项目保留到下次启动，届时保留名称 %1 下的项目并删除另一个。</translation>
    </message>
    <message>
        <source>The project %1 is imported but not yet safe on the disk: a power cut before the next start may undo the import.</source>
        <translation>项目 %1 已导入，但尚未确保写入磁盘：下次启动前断电可能使导入失效。</translation>
    </message>
</context>
<context>
    <name>plova::TaskEditWizard</name>
    <message>
        <location filename="../taskeditwizard.cpp" line="95"/>
        <source>Basic Info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="102"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="104"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="108"/>
        <source>Task Info</source>
        <translation>任务信息</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="109"/>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="109"/>
        <source>Motion</source>
        <translation>运动</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="110"/>
        <source>NoSafety</source>
        <translation>无安全</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="110"/>
        <source>SysStop</source>
        <translation>系统停止</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="111"/>
        <source>No Task</source>
        <translation>无任务</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="112"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="114"/>
        <source>Trust Level</source>
        <translation>信任级别</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="116"/>
        <source>Foreground Task</source>
        <translation>前台任务</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="120"/>
        <source>Running Property</source>
        <translation>运行属性</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="121"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="123"/>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="123"/>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="123"/>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="124"/>
        <source>Auto Start</source>
        <translation>自动启动</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="126"/>
        <source>Priority</source>
        <translation>优先级</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="130"/>
        <source>Creating Files</source>
        <translation>创建文件</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="131"/>
        <source>Generate</source>
        <translation>生成</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="134"/>
        <source>Do not create</source>
        <translation>暂不创建</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="137"/>
        <source>Create now</source>
        <translation>立即创建</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="143"/>
        <source>Main Function</source>
        <translation>主函数</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="145"/>
        <source>Other Function</source>
        <translation>其他函数</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="190"/>
        <source>Task name %1 is reserved</source>
        <translation>任务名 %1 为保留名称</translation>
    </message>
    <message>
        <location filename="../taskeditwizard.cpp" line="195"/>
        <source>task</source>
        <translation>任务</translation>
    </message>
</context>
<context>
    <name>plova::TaskFileEditWizard</name>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="101"/>
        <source>Task Files</source>
        <translation>任务文件</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="106"/>
        <location filename="../taskfileeditwizard.cpp" line="141"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="106"/>
        <location filename="../taskfileeditwizard.cpp" line="143"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="132"/>
        <source>Basic Info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="148"/>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="150"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="194"/>
        <source>Change wrong file at: %1</source>
        <translation>更新文件出错，位置：%1</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="207"/>
        <source>Remove wrong file at: %1</source>
        <translation>删除文件出错，位置：%1</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="222"/>
        <location filename="../taskfileeditwizard.cpp" line="300"/>
        <source>Please select a file</source>
        <translation>请选择一个文件</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="259"/>
        <source>Please input file name</source>
        <translation>请输入文件名</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="264"/>
        <source>File %1 is already occupied!</source>
        <translation>文件 %1 已被占用！</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="268"/>
        <source>Invalid file name: %1</source>
        <translation>无效的文件名：%1</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="315"/>
        <source>Task folder %1 does not exist</source>
        <translation>任务文件夹 %1 不存在</translation>
    </message>
    <message>
        <location filename="../taskfileeditwizard.cpp" line="328"/>
        <source>Files are corrected with local files for task %1</source>
        <translation>任务 %1 的文件已按本地文件更正</translation>
    </message>
</context>
<context>
    <name>plova::TaskFolder</name>
    <message>
        <location filename="../taskfolder.cpp" line="102"/>
        <source>Are you sure to remove file %1?</source>
        <translation>确定删除文件 %1？</translation>
    </message>
</context>
<context>
    <name>plova::TaskImexportDecisionWizard</name>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="111"/>
        <source>State:</source>
        <translation>状态：</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="113"/>
        <source>Both the import task and the Mod need to select the parent directory of the target file.</source>
        <translation>导入任务和模块时都需要选择目标文件的上级目录。</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="127"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="130"/>
        <location filename="../taskimexportdecisionwizard.cpp" line="158"/>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="135"/>
        <source>Selection Path</source>
        <translation>选择路径</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="144"/>
        <source>If have duplicate elements in the imported content, choose one of the following.The new element is renamed by default,you can also choose to override existing project.</source>
        <translation>如果导入内容中有重复的元素，请选择以下一种方式。默认重命名新元素，也可以选择覆盖已有项目。</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="149"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="149"/>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="155"/>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="155"/>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="156"/>
        <source>Import Task</source>
        <translation>导入任务</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="156"/>
        <source>Export Task</source>
        <translation>导出任务</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="157"/>
        <source>Import Mod</source>
        <translation>导入模块</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="157"/>
        <source>Export Mod</source>
        <translation>导出模块</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="158"/>
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="158"/>
        <source>Mod</source>
        <translation>模块</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="199"/>
        <source>Open file</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="199"/>
        <source>Save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="241"/>
        <source>Please select a task</source>
        <translation>请选择一个任务</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="248"/>
        <source>These items were not imported, their names are not allowed: %1</source>
        <translation>以下条目未导入，其名称不允许：%1</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="254"/>
        <source>Import success!</source>
        <translation>导入成功！</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="259"/>
        <source>Copy files failed!</source>
        <translation>复制文件失败！</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="268"/>
        <source>Export path can not be empty!</source>
        <translation>导出路径不能为空！</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="274"/>
        <source>Export failed to %1!</source>
        <translation>导出到 %1 失败！</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="278"/>
        <source>Export success to %1!</source>
        <translation>成功导出到 %1！</translation>
    </message>
    <message>
        <location filename="../taskimexportdecisionwizard.cpp" line="321"/>
        <source>task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; may not be imported: it is a link</source>
        <translation>条目“%1”不能导入：它是一个链接</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; may not be imported: it lies %2 levels deep, more than %3</source>
        <translation>条目“%1”不能导入：它位于第 %2 层，超过 %3 层</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; may not be written: it is a link</source>
        <translation>条目“%1”不能写入：它是一个链接</translation>
    </message>
    <message>
        <source>No item was imported, their names are not allowed: %1</source>
        <translation>没有导入任何项，这些名称不允许使用：%1</translation>
    </message>
    <message>
        <source>%1 of %2 items imported.</source>
        <translation>已导入 %1 项（共 %2 项）。</translation>
    </message>
    <message>
        <source>Importing the tasks...</source>
        <translation>正在导入任务...</translation>
    </message>
    <message>
        <source>Importing the modules...</source>
        <translation>正在导入模块...</translation>
    </message>
    <message>
        <source>The tasks are being imported. Wait until the import is complete.</source>
        <translation>正在导入任务。请等待导入完成。</translation>
    </message>
    <message>
        <source>Exporting the tasks...</source>
        <translation>正在导出任务...</translation>
    </message>
    <message>
        <source>Exporting the modules...</source>
        <translation>正在导出模块...</translation>
    </message>
    <message>
        <source>The tasks are being exported. Wait until the export is complete.</source>
        <translation>正在导出任务。请等待导出完成。</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>正在读取 %1...</translation>
    </message>
    <message>
        <source>The folder is still being read. Try again when its items are listed.</source>
        <translation>文件夹仍在读取中。请在列出其内容后再试。</translation>
    </message>
</context>
</TS>
